/*
 * Passes a joint's live changes to the physics world taken on attaching, and has that world forget
 * the joint when it is detached.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace platform {

// Defined here because deleting constraint_ needs Bullet's full type, which the header only
// forward declares.
Joint::Joint() = default;

Joint::~Joint() {
    if (registered_ && world_) world_->Forget(*this);
}

void Joint::Attached() {
    world_ = PhysicsWorld::Current();
}

void Joint::LiveChanged(bool live) {
    if (world_ && !broken_) world_->JointLive(*this, live);
    // A broken joint that goes live matches neither line, so it is not announced again.
    if (world_ && broken_ && !live) world_->Forget(*this);
}

void Joint::Detached() {
    if (world_) world_->Forget(*this);
}

} // namespace platform

PLATFORM_REGISTER(platform::Joint, platform::Component,
                  FIELDS(connectedBody, anchor, connectedAnchor, autoConfigureConnectedAnchor, breakForce,
                         breakTorque),
                  .NoFactory(), ORDER(-1000))
