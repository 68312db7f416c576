#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

// Something drawn. Headless, its state is kept for tests and the later viewer: `shape` ("cube",
// "sphere", "capsule", "cylinder", "plane", "quad" or "" for none) and `size` tell the viewer what to
// draw.
class Renderer : public Component {
public:
    std::vector<Material> materials{Material{}};
    std::string shape;
    Vector3 size{1, 1, 1};
    int sortingOrder = 0;

    // This renderer's own first material (added when the list is empty).
    Material& material();
    const Material& material() const;
    // Live and inside the view of a live camera.
    bool isVisible() const;
    // A sphere around the object's position holding the shape, for visibility.
    float boundingRadius() const;

    bool ReadExtra(std::string_view path, Json& out) const override;
};

} // namespace platform
