/*
 * Only registers the component, with its animator as the one listed field.
 */
#include "world/smokeMonster.h"

PLATFORM_REGISTER(smokeMonster, platform::Behaviour, FIELDS(animator))
