/*
 * Sets a slider's value within its range and notifies the bound methods on a change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Reflect.h"

namespace platform {

void Slider::SetValue(float v) {
    // The ends may be given in either order; std::clamp needs lo <= hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value) return;
    value = v;
    InvokeBindings(onValueChanged, *this, value);
}

} // namespace platform

PLATFORM_REGISTER(platform::Slider, platform::Selectable,
                  FIELDS(value, minValue, maxValue, wholeNumbers, onValueChanged))
