#pragma once
#include "platform/physics/Joint.h"

namespace platform {

// A spring between the anchor and the connected anchor, slack between minDistance and maxDistance.
// Integrated implicitly so that stiff springs stay stable at the fixed step.
class SpringJoint : public Joint {
public:
    float spring = 10.f;
    float damper = 0.2f;
    float minDistance = 0.f;
    float maxDistance = 0.f;
};

} // namespace platform
