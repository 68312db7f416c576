#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Convert.h"

namespace platform {

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale, bool) const {
    btVector3 half = ToBt(Vector3::Scale(size, scale)).absolute() * 0.5f;
    const float smallest = std::min({half.x(), half.y(), half.z()});
    if (!(smallest > 0.f) || !std::isfinite(half.length2())) return nullptr;
    auto box = std::make_unique<btBoxShape>(half);
    // The margin lies inside the box: keep it within the box for very thin or tiny ones.
    box->setMargin(std::min(0.04f, smallest * 0.5f));
    return box;
}

int BoxCollider::Signature(float* out) const {
    const float v[] = {center->x, center->y, center->z, size->x, size->y, size->z};
    std::copy(std::begin(v), std::end(v), out);
    return 6;
}

} // namespace platform

PLATFORM_REGISTER(platform::BoxCollider, platform::Collider, FIELDS(center, size), ORDER(-1000))
