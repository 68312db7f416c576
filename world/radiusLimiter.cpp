/*
 * Registers the behaviour by name, with no fields listed.
 */
#include "world/radiusLimiter.h"

PLATFORM_REGISTER(radiusLimiter, platform::Behaviour)
