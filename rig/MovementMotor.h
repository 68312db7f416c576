#pragma once
#include "platform/Prelude.h"

namespace TwinStick {

// The base of the rig's motors: the two directions through which a controller drives a motor.
class MovementMotor : public Behaviour {
public:
    // Wanted direction and fraction of full speed, length at most 1.
    Vector3 movementDirection;
    // Wanted facing; zero while the turning stick is at rest.
    Vector3 facingDirection;
};

} // namespace TwinStick
