/*
 * Registers the component and its fields, and defines no callbacks.
 */
#include "world/gravity.h"

#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(gravity, platform::Behaviour, FIELDS(thrust, rb, gravityVector))
