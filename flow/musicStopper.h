#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// Silences its music zone while the hero probe is inside and re-arms that zone's start when he leaves.
class musicStopper : public Behaviour {
public:
    Ref<GameObject> myMusic;

    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
