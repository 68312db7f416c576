/*
 * Clamps a fill amount set through the method to 0..1, so 1.5 is stored as 1.
 */
#include "platform/ui/Image.h"

#include "platform/core/Mathf.h"
#include "platform/scene/Reflect.h"

namespace platform {

void Image::SetFillAmount(float amount) {
    fillAmount = Mathf::Clamp01(amount);
}

} // namespace platform

PLATFORM_REGISTER(platform::Image, platform::Graphic, FIELDS(sprite, fillAmount))
