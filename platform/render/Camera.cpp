/*
 * Maps points between world space, a viewport that runs from 0 to 1 across the view, and screen
 * pixels. The forward path goes through a Projection: it is filled from the transform, the lens
 * fields and the screen size, then turns a world point into viewport and then pixel coordinates.
 * The backward path, from pixel to world point or ray, reads the live transform and screen
 * instead. Both rest on the half extents of the view at a given depth.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace platform {

// Takes the first match in the engine's object order, skipping inactive objects and cameras that
// are not live. Without a current engine the result is null, so callers must check it.
Camera* Camera::main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    for (GameObject* g : engine->objects()) {
        if (!g->activeInHierarchy() || g->tag != "MainCamera") continue;
        for (auto* c : g->GetComponents<Camera>())
            if (c->isLive()) return c;
    }
    return nullptr;
}

float Camera::aspect() const {
    // Both sides are cast first because integer division would turn 1280 / 720 into 1 instead of
    // about 1.78.
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

namespace {
// Half extents of the view at depth z, in world units.
Vector2 HalfExtent(const Camera& c, float z) {
    // A perspective view widens with depth: at 60 degrees and z = 10, h is 10 * tan(30°), about
    // 5.77. An orthographic view ignores z.
    float h = c.orthographic ? c.orthographicSize : z * std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad);
    return Vector2(h * c.aspect(), h);
}
} // namespace

Camera::Projection Camera::projection() const {
    Projection p;
    p.inverseRotation = Quaternion::Inverse(transform().rotation());
    p.position = transform().position();
    p.orthographic = orthographic;
    p.orthographicSize = orthographicSize;
    p.tanHalfFieldOfView = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    p.width = static_cast<float>(Screen::width());
    p.height = static_cast<float>(Screen::height());
    p.aspect = p.width / p.height;
    return p;
}

Vector3 Camera::Projection::WorldToViewportPoint(const Vector3& world) const {
    Vector3 d = inverseRotation * (world - position);
    // At zero depth the perspective extents are zero too, so the centre is returned rather than
    // dividing by zero.
    if (!orthographic && d.z == 0) return Vector3(0.5f, 0.5f, 0);
    // Half extents of the view at that depth, in world units.
    float h = orthographic ? orthographicSize : std::fabs(d.z) * tanHalfFieldOfView;
    Vector2 half(h * aspect, h);
    // With an orthographic size of 5, a point 2.5 above the axis gives 0.5 + 2.5 / 5 * 0.5 = 0.75.
    // The z stays a signed depth, negative behind the camera.
    return Vector3(0.5f + d.x / half.x * 0.5f, 0.5f + d.y / half.y * 0.5f, d.z);
}

Vector3 Camera::Projection::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return Vector3(v.x * width, v.y * height, v.z);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return projection().WorldToViewportPoint(world);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return projection().WorldToScreenPoint(world);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // Pixels become -1..1 across the view: x = 960 on a 1280 wide screen gives 0.5.
    float vx = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
    float vy = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
    Vector2 half = HalfExtent(*this, screen.z);
    Vector3 local(vx * half.x, vy * half.y, screen.z);
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    Vector3 onNear = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane));
    // Orthographic rays are parallel. Perspective rays fan out from the camera position, which
    // needs a near plane distance other than 0 to give a direction.
    Vector3 dir = orthographic ? transform().forward() : (onNear - transform().position()).normalized();
    return Ray(onNear, dir);
}

} // namespace platform

PLATFORM_REGISTER(platform::Camera, platform::Component,
                  FIELDS(fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize, depth,
                         backgroundColor),
                  ORDER(-1000))
