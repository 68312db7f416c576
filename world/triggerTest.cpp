#include "world/triggerTest.h"

PLATFORM_REGISTER(triggerTest, platform::Behaviour)
