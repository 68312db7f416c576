/*
 * Builds a Bullet sphere from the radius and scale, and lists the values that define the geometry.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace platform {

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale, bool) const {
    // A sphere cannot stretch, so the largest absolute scale wins: radius 0.5 at scale (1, -3, 2)
    // gives 1.5.
    float r = radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // The negated test also rejects NaN.
    if (!(r > 0.f) || !std::isfinite(r)) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

int SphereCollider::Signature(float* out) const {
    const float v[] = {center->x, center->y, center->z, radius};
    std::copy(std::begin(v), std::end(v), out);
    // The caller's buffer needs room for these four floats.
    return 4;
}

} // namespace platform

PLATFORM_REGISTER(platform::SphereCollider, platform::Collider, FIELDS(center, radius), ORDER(-1000))
