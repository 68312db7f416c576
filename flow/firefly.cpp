/*
 * Registers firefly as a Behaviour, with no fields or routines listed.
 */
#include "flow/firefly.h"

PLATFORM_REGISTER(firefly, platform::Behaviour)
