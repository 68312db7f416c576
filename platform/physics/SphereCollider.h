/*
 * Declares a collider defined by a centre and a radius, both held in ShapeField so that changing
 * either bumps the shared write count.
 */
#pragma once
#include <memory>

#include "platform/core/Vector.h"
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    ShapeField<Vector3> center;
    ShapeField<float> radius = 0.5f;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool onBody) const override;
    Vector3 shapeCenter() const override { return center; }
    int Signature(float* out) const override;
};

} // namespace platform
