/*
 * Registers the component as a Behaviour, with no fields or routines listed.
 */
#include "flow/footstepsCorvel.h"

PLATFORM_REGISTER(footstepsCorvel, platform::Behaviour)
