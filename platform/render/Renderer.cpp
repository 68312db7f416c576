/*
 * Gives renderers their material access and a visibility test. The test wraps the object in a
 * sphere, projects its centre through each live camera and accepts it if the sphere may touch the
 * screen between the clip planes.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace platform {

Material& Renderer::material() {
    // The non-const accessor may change the list, so holding its reference across later additions
    // is unsafe.
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

const Material& Renderer::material() const {
    // Shared by renderers with an empty list, so that reading never modifies them.
    static const Material kNone;
    return materials.empty() ? kNone : materials.front();
}

float Renderer::boundingRadius() const {
    Vector3 s = transform().lossyScale();
    Vector3 scaled(size.x * std::fabs(s.x), size.y * std::fabs(s.y), size.z * std::fabs(s.z));
    // Half the box diagonal: a unit cube at scale 1 gives about 0.87.
    return scaled.magnitude() * 0.5f;
}

bool Renderer::isVisible() const {
    if (!isLive()) return false;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return false;
    Vector3 centre = transform().position();
    float radius = boundingRadius();
    for (GameObject* g : engine->objects()) {
        if (!g->activeInHierarchy()) continue;
        for (auto* cam : g->GetComponents<Camera>()) {
            if (!cam->isLive()) continue;
            // Taken once per camera so the point and the margin below use the same screen size.
            const Camera::Projection view = cam->projection();
            Vector3 v = view.WorldToScreenPoint(centre);
            // The radius widens both limits, keeping a sphere that straddles a clip plane.
            if (v.z + radius < cam->nearClipPlane || v.z - radius > cam->farClipPlane) continue;
            // Pixels per world unit at that depth, to widen the screen by the radius.
            float halfHeight = cam->orthographic ? cam->orthographicSize
                                                 : std::max(v.z, cam->nearClipPlane) *
                                                       std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
            // Scales the radius by half the screen height over half the view height. At radius 1,
            // depth 0.3 and 60 degrees, the view is only about 0.17 high from the axis, so the
            // margin grows to about 2078 pixels.
            float margin = radius / halfHeight * view.height * 0.5f;
            if (v.x >= -margin && v.x <= view.width + margin && v.y >= -margin && v.y <= view.height + margin)
                return true;
        }
    }
    return false;
}

bool Renderer::ReadExtra(std::string_view path, Json& out) const {
    if (path == "isVisible") {
        out = isVisible();
        return true;
    }
    return false;
}

} // namespace platform

PLATFORM_REGISTER(platform::Renderer, platform::Component, FIELDS(materials, shape, size, sortingOrder),
                  .NoFactory())
