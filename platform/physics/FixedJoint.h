/*
 * A joint type that adds no state or behaviour to Joint.
 */
#pragma once
#include "platform/physics/Joint.h"

namespace platform {

class FixedJoint : public Joint {};

} // namespace platform
