/*
 * Registers movieTexture as a platform behaviour, with no fields listed.
 */
#include "flow/movieTexture.h"

PLATFORM_REGISTER(movieTexture, platform::Behaviour)
