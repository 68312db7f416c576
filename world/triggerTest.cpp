#include "world/triggerTest.h"

#include "platform/audio/AudioSystem.h"
#include "platform/physics/Physics.h"

PLATFORM_REGISTER(triggerTest, platform::Behaviour)
