/*
 * Holds a hinge's settings, an axis and optional angle limits, on top of Joint's. The angle is not
 * stored but read from the constraint.
 */
#pragma once
#include "platform/core/Vector.h"
#include "platform/physics/Joint.h"
#include "platform/scene/Reflect.h"

namespace platform {

struct JointLimits {
    float min = 0.f; // degrees
    float max = 0.f;
    static void Reflect(StructFields<JointLimits>& f);
};

class HingeJoint : public Joint {
public:
    Vector3 axis{1, 0, 0};
    bool useLimits = false;
    JointLimits limits;
    // The hinge angle in degrees.
    float angle() const;
};

} // namespace platform
