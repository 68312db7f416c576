/*
 * Registers findScripts as a Behaviour, with no fields or routines listed.
 */
#include "flow/findScripts.h"

PLATFORM_REGISTER(findScripts, platform::Behaviour)
