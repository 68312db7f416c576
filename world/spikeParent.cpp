/*
 * Only registers the component with its flag; no code here changes it.
 */
#include "world/spikeParent.h"

PLATFORM_REGISTER(spikeParent, platform::Behaviour, FIELDS(activate))
