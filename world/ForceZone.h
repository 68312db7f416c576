#pragma once
#include "platform/Prelude.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
class Collider;
} // namespace platform

// What the force zones and crate zones share.
namespace forcezone {

// Makes the object's collider a trigger (a missing collider ends the caller's call).
void MakeTrigger(GameObject& zone);
// The rigid body a collider belongs to; a collider without one ends the caller's call.
platform::Rigidbody& Body(const platform::Collider& collider);

// Counts the hero's time inside an updraft or climbing zone, and asks once for the active scene to be
// loaded again when the time passes the zone's delay: every physics step after the threshold would ask
// again otherwise.
class ReloadCount {
public:
    // One physics step with the hero inside.
    void Step(float& counter, float loadDelay);
    // The hero left.
    static void Leave(float& counter) { counter = 0; }
    bool requested() const { return requested_; }

private:
    bool requested_ = false;
};

} // namespace forcezone
