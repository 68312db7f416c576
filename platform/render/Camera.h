#pragma once
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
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
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
};

} // namespace platform
