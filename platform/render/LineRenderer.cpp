/*
 * Edits the point list of a polyline by index. The count has to be set before points are written,
 * since writing never grows the list.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Reflect.h"

namespace platform {

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the list. Shrinking drops points from the end, and growing keeps
    // the existing ones.
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::Error("LineRenderer: position " + std::to_string(index) + " outside 0.." +
                         std::to_string(positionCount() - 1),
                     this);
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike the setter, a bad index is answered silently with a default vector.
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3();
}

} // namespace platform

PLATFORM_REGISTER(platform::LineRenderer, platform::Renderer,
                  FIELDS(positions, useWorldSpace, startWidth, endWidth))
