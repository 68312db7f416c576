#pragma once
#include "platform/core/Vector.h"

namespace platform {

class Camera;

struct PointerEvent {
    int pointerId = 0; // a finger id, or -1 for the mouse
    Vector2 position;  // pixels from the bottom-left
    Vector2 delta;     // since the previous event of this pointer
    Vector2 pressPosition;
    // The camera of the canvas that took the down; null on screen-overlay canvases. Valid for the call.
    Camera* pressCamera = nullptr;
};

// Components that take pointer events derive from this besides their component base. Down goes to the
// topmost element under the pointer (or its nearest ancestor that takes pointer events); drag and up go
// to the element that took the down.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
    virtual void OnDrag(const PointerEvent& event) { (void)event; }
    virtual void OnPointerUp(const PointerEvent& event) { (void)event; }
};

} // namespace platform
