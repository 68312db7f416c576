/*
 * Only registers the component, with no fields, methods or routines listed.
 */
#include "world/triggerTest.h"

#include "platform/audio/AudioSystem.h"

PLATFORM_REGISTER(triggerTest, platform::Behaviour)
