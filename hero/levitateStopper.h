#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A zone that blocks the zap button (and its sound) while the hero's body is inside.
class levitateStopper : public Behaviour {
public:
    bool canlevitate = true;

    void OnCreated() override { canlevitate = true; }
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
