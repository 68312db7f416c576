/*
 * Turns a capsule's radius, height and axis into a Bullet shape at a given world scale, and
 * reports its geometry fields as a flat list of numbers for comparison.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float MaxOf(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

} // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale, bool) const {
    const int d = std::clamp(direction.get(), 0, 2);
    float along = std::fabs(scale[d]);
    // The larger cross scale sets the radius, keeping the section round. For direction 1, radius
    // 0.5, height 2 and scale (1, 2, 3), r is 1.5, h is 4 and the cylinder is 1.
    float across = d == 0   ? MaxOf(scale.y, scale.z)
                   : d == 1 ? MaxOf(scale.x, scale.z)
                            : MaxOf(scale.x, scale.y);
    float r = radius * across;
    float h = height * along;
    // The negated comparison refuses NaN as well as zero and negative radii.
    if (!(r > 0.f) || !std::isfinite(r) || !std::isfinite(h)) return nullptr;
    // Bullet's height is the cylinder between the caps.
    float cylinder = std::max(0.f, h - 2.f * r);
    if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

int CapsuleCollider::Signature(float* out) const {
    const float v[] = {center->x, center->y, center->z, radius, height, static_cast<float>(direction)};
    std::copy(std::begin(v), std::end(v), out);
    return 6;
}

} // namespace platform

PLATFORM_REGISTER(platform::CapsuleCollider, platform::Collider, FIELDS(center, radius, height, direction),
                  ORDER(-1000))
