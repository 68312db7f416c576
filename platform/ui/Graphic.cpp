/*
 * Registers the fields that derived graphics such as Image inherit, without a factory.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/Reflect.h"

PLATFORM_REGISTER(platform::Graphic, platform::Component, FIELDS(color, raycastTarget), .NoFactory())
