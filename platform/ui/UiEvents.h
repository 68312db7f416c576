#pragma once
#include "platform/core/Vector.h"

namespace platform {

class GameObject;

// The selected element (controller navigation: "Submit" clicks a selected button) and test hooks.
class UiEvents {
public:
    static GameObject* selected();
    static void SetSelected(GameObject* element);
    // Pointer events as the input latch would deliver them, for tests and tools.
    static void PointerDown(int pointerId, Vector2 position);
    static void PointerMove(int pointerId, Vector2 position);
    static void PointerUp(int pointerId, Vector2 position);
    // The topmost element under a screen point, or null.
    static GameObject* ElementAt(Vector2 screenPoint);
};

} // namespace platform
