/*
 * Registers the component with its single field and adds no behaviour.
 */
#include "hero/TuvoSwitcher.h"

PLATFORM_REGISTER(TuvoSwitcher, platform::Behaviour, FIELDS(Switch))
