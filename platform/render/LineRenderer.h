#pragma once
#include <vector>

#include "platform/core/Vector.h"
#include "platform/render/Renderer.h"

namespace platform {

// A polyline through `positions` (world space, or the object's local space).
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 1, endWidth = 1;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position); // an index outside the count logs an error
    Vector3 GetPosition(int index) const;
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
};

} // namespace platform
