#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A zone that changes how far from the dog the hero's dog button reaches while he is inside.
class tuvoDistanceChanger : public Behaviour {
public:
    float newTuvoDistance = 0;
    float revertDistance = 0; // the hero's reach at start
    Ref<GameObject> player;

    void OnStart() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
