/*
 * Registers the motors' shared base type and its two direction fields.
 */
#include "rig/MovementMotor.h"

PLATFORM_REGISTER(TwinStick::MovementMotor, platform::Behaviour, FIELDS(movementDirection, facingDirection))
