/*
 * Plain light settings on a component, with defaults and no behaviour here.
 */
#pragma once
#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace platform {

class Light : public Component {
public:
    float intensity = 1;
    float range = 10;
    Color color = Color(1, 1, 1, 1);
    float spotAngle = 30;
};

} // namespace platform
