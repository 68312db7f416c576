/*
 * Only registers the component, with no fields, methods or routines listed.
 */
#include "world/secondLoc.h"

PLATFORM_REGISTER(secondLoc, platform::Behaviour)
