#pragma once
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

// A picture at a pixel rectangle from the screen's bottom-left (or the whole screen), drawn by `depth`
// (higher on top).
class ScreenTexture : public Component {
public:
    std::string texture;
    Rect pixelRect;
    bool fullScreen = false;
    Color color = Color(1, 1, 1, 1);
    int depth = 0;
    Rect ScreenRect() const;
    // Live and the point inside its rectangle.
    bool HitTest(Vector2 screenPoint) const;
};

} // namespace platform
