/*
 * Registers the light component and its four fields for reflection.
 */
#include "platform/render/Light.h"

#include "platform/scene/Reflect.h"

PLATFORM_REGISTER(platform::Light, platform::Component, FIELDS(intensity, range, color, spotAngle))
