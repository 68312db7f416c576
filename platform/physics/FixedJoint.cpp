/*
 * Registers the fixed joint under Joint, with no fields of its own.
 */
#include "platform/physics/FixedJoint.h"
#include "platform/scene/Reflect.h"

PLATFORM_REGISTER(platform::FixedJoint, platform::Joint, ORDER(-1000))
