#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// Gives a boulder rolling through the trigger a new constant force.
class boulderSpeedControl : public Behaviour {
public:
    Vector3 boulderForce;

    void OnTriggerBegin(platform::Collider& other) override;
};
