/*
 * Registers videoStopper as a plain Behaviour, with no fields or methods listed.
 */
#include "flow/videoStopper.h"

PLATFORM_REGISTER(videoStopper, platform::Behaviour)
