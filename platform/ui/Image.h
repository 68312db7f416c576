/*
 * A graphic with a sprite name and a fill amount, full by default.
 */
#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
public:
    std::string sprite;
    float fillAmount = 1; // 0..1
    void SetFillAmount(float amount);
};

} // namespace platform
