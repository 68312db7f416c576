/*
 * Registers the empty component type with the platform, nothing more.
 */
#include "hero/Tuvo_Definitions.h"

PLATFORM_REGISTER(Tuvo_Definitions, platform::Behaviour)
