#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A bullet that destroys itself when it meets the anti-bullet collider.
class bulletDie : public Behaviour {
public:
    void OnTriggerBegin(platform::Collider& other) override;
};
