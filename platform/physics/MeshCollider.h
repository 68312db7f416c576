#pragma once
#include <memory>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/physics/Collider.h"

class btStridingMeshInterface;

namespace platform {

// A mesh given as vertices and triangle indices. Static meshes are exact; on a body or as a trigger the
// convex hull is used.
class MeshCollider : public Collider {
public:
    ShapeField<std::vector<Vector3>> vertices;
    ShapeField<std::vector<int>> triangles;
    ShapeField<bool> convex = false;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool onBody) const override;
    Vector3 shapeCenter() const override { return Vector3::zero(); }
    int Signature(float* out) const override;
    MeshCollider();
    ~MeshCollider() override;

private:
    mutable std::unique_ptr<btStridingMeshInterface> mesh_;
};

} // namespace platform
