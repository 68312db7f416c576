/*
 * Ties the component to the physics world that is current when it is attached, and passes later
 * live changes on to that world.
 */
#include "platform/physics/ConstantForce.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

ConstantForce::~ConstantForce() {
    // Withdraws only while registered_ is still set.
    if (registered_ && world_) world_->ConstantForceLive(*this, false);
}

void ConstantForce::Attached() {
    world_ = PhysicsWorld::Current();
}

void ConstantForce::LiveChanged(bool live) {
    if (world_) world_->ConstantForceLive(*this, live);
}

} // namespace platform

PLATFORM_REGISTER(platform::ConstantForce, platform::Component,
                  FIELDS(force, relativeForce, torque, relativeTorque), ORDER(-1000))
