#pragma once
#include "platform/core/Geometry.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

class Camera;

// A UI element's rectangle inside its parent's (or the screen's, at the top). Screen space is pixels from
// the bottom-left; on a screen-overlay canvas the object's local position moves the rectangle by that many
// pixels; its local scale scales it about its pivot.
class RectTransform : public Component {
public:
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};

    // The rectangle's size in its own units (before scale).
    Vector2 size() const;
    // Screen-space rectangle of an element on a screen-overlay canvas.
    Rect ScreenRect() const;
    // The rectangle in local units around the pivot: [-size * pivot, size * (1 - pivot)].
    Rect LocalRect() const;
    // The camera of the canvas above (null for screen-overlay canvases).
    Camera* EventCamera() const;
    // A screen point in the rectangle's local units (relative to the pivot), through `camera` onto the
    // rectangle's plane, or directly when camera is null. False when the ray misses the plane.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Camera* camera, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screenPoint, Camera* camera) const;
    // Moves the rectangle so that its pivot lies on the screen point, projected onto the rectangle's plane
    // through `camera` (directly when null); the anchored position moves by the same amount in its
    // parent's units. False, and nothing moves, when the ray misses the plane.
    bool PlaceAtScreenPoint(Vector2 screenPoint, Camera* camera);
    bool ContainsScreenPoint(Vector2 screenPoint) const {
        return ContainsScreenPoint(screenPoint, EventCamera());
    }
};

} // namespace platform
