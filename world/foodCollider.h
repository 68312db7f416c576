#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A latch set when the big dog food lands in the volume.
class foodCollider : public Behaviour {
public:
    bool landed = false;
    void OnTriggerBegin(platform::Collider& other) override;
};
