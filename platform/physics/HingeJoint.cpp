/*
 * Reads the hinge angle from the live Bullet constraint and registers the hinge's fields.
 */
#include "platform/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

namespace platform {

void JointLimits::Reflect(StructFields<JointLimits>& f) {
    f("min", &JointLimits::min);
    f("max", &JointLimits::max);
}

float HingeJoint::angle() const {
    // Casting a null constraint gives null as well, so a joint without one reads 0.
    auto* h = dynamic_cast<btHingeConstraint*>(constraint());
    return h ? h->getHingeAngle() * SIMD_DEGS_PER_RAD : 0.f;
}

} // namespace platform

PLATFORM_REGISTER(platform::HingeJoint, platform::Joint, FIELDS(axis, useLimits, limits), ORDER(-1000))
