/*
 * Registers the spring joint's four tuning fields for reflection, with Joint as base.
 */
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Reflect.h"

PLATFORM_REGISTER(platform::SpringJoint, platform::Joint, FIELDS(spring, damper, minDistance, maxDistance),
                  ORDER(-1000))
