#pragma once
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

// Screen coordinates are pixels from the bottom-left; z of a screen point is the distance in front of
// the camera along its forward axis.
class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height
    float depth = 0;
    Color backgroundColor = Color(0, 0, 0, 1);

    // The first live camera on an object tagged "MainCamera", or null.
    static Camera* main();

    float aspect() const;
    // The camera's view of world points as it stands now, its pose and the screen read once: what
    // WorldToViewportPoint and WorldToScreenPoint do, for many points at a time.
    struct Projection {
        Quaternion inverseRotation;
        Vector3 position;
        bool orthographic = false;
        float orthographicSize = 5, tanHalfFieldOfView = 0, aspect = 1, width = 1, height = 1;
        Vector3 WorldToViewportPoint(const Vector3& world) const;
        Vector3 WorldToScreenPoint(const Vector3& world) const;
    };
    Projection projection() const;
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
};

} // namespace platform
