#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A footstep surface zone: while the camera probe is inside, the sound box's metal or wood flag is set.
class footSteps : public Behaviour {
public:
    Ref<GameObject> soundbox; // carries mainAudio
    bool metal = false;
    bool wood = false;

    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
