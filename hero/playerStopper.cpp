/*
 * Registers the three locks as fields; it has no behaviour itself.
 */
#include "hero/playerStopper.h"

PLATFORM_REGISTER(playerStopper, platform::Behaviour, FIELDS(disableInput, disableJump, disableShoot))
