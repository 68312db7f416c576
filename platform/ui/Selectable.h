/*
 * Holds the on/off switch that interactive elements such as Slider inherit.
 */
#pragma once
#include "platform/scene/Component.h"

namespace platform {

class Selectable : public Component {
public:
    bool interactable = true;
};

} // namespace platform
