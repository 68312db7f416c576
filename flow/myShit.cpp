/*
 * Registers the empty component under its name, with no fields.
 */
#include "flow/myShit.h"

PLATFORM_REGISTER(myShit, platform::Behaviour)
