/*
 * Registers a behaviour that has no fields and handles no calls.
 */
#include "world/SchnitzleHit.h"

PLATFORM_REGISTER(SchnitzleHit, platform::Behaviour)
