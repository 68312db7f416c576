/*
 * Registers the canvas's fields for reflection, with the same order value as RectTransform.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

PLATFORM_REGISTER(platform::Canvas, platform::Component, FIELDS(renderMode, worldCamera, sortingOrder),
                  ORDER(-1000))
