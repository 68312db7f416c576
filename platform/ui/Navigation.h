#pragma once
#include "platform/core/Vector.h"

namespace platform {

class GameObject;

// Controller navigation between selectable elements. Each frame, a push of the device's "Horizontal" or
// "Vertical" axis past half way (arrow keys, a gamepad's stick) moves the selection to the nearest live,
// interactable element on a screen-overlay canvas in that direction; a selected slider takes left and
// right as steps of its value instead (one for whole numbers, else a tenth of its range). Holding a
// direction moves once; it moves again after the axis came back.
class Navigation {
public:
    // The element `from` leads to in `direction` (a unit vector in screen space), or null.
    static GameObject* Next(const GameObject& from, Vector2 direction);
};

} // namespace platform
