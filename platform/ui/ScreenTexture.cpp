/*
 * Works out where a picture lies on the screen, tests points against that rectangle, and registers
 * the component's fields.
 */
#include "platform/ui/ScreenTexture.h"

#include "platform/render/Screen.h"
#include "platform/scene/Reflect.h"

namespace platform {

// The screen size is read on each call; pixelRect is ignored while fullScreen is set.
Rect ScreenTexture::ScreenRect() const {
    return fullScreen ? Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))
                      : pixelRect;
}

bool ScreenTexture::HitTest(Vector2 screenPoint) const {
    return isLive() && ScreenRect().Contains(screenPoint);
}

} // namespace platform

PLATFORM_REGISTER(platform::ScreenTexture, platform::Component,
                  FIELDS(texture, pixelRect, fullScreen, color, depth))
