/*
 * Component base holding a colour, opaque white by default, and a raycast flag.
 */
#pragma once
#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace platform {

class Graphic : public Component {
public:
    Color color = Color(1, 1, 1, 1);
    bool raycastTarget = true;
};

} // namespace platform
