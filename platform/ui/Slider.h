#pragma once
#include <vector>

#include "platform/ui/EventBinding.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Slider : public Selectable {
public:
    float value = 0;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    std::vector<EventBinding> onValueChanged; // one-argument methods with a null argument get the value
    // Clamped (and rounded for whole numbers); the bindings run when the value changes.
    void SetValue(float v);
};

} // namespace platform
