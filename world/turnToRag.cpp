/*
 * Only registers the component, with no fields, methods or routines listed.
 */
#include "world/turnToRag.h"

PLATFORM_REGISTER(turnToRag, platform::Behaviour)
