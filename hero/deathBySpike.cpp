/*
 * Makes the empty component known to the platform under its class name; no behaviour is attached.
 */
#include "hero/deathBySpike.h"

PLATFORM_REGISTER(deathBySpike, platform::Behaviour)
