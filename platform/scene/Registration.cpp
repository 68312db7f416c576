#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

// The base types, so that IsA walks reach them; none of them is placed in a scene on its own.
PLATFORM_REGISTER(platform::Component, platform::Object, .NoFactory())
PLATFORM_REGISTER(platform::Behaviour, platform::Component, .NoFactory())
PLATFORM_REGISTER(platform::Transform, platform::Component, .NoFactory())
