/*
 * Swaps the body between two states, kinematic without gravity at creation and dynamic with
 * gravity on a "Player" hold; repeated holds just write the same values.
 */
#include "world/RockFall.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(RockFall, platform::Behaviour)

void RockFall::OnCreated() {
    auto& body = gameObject().Need<platform::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
}

void RockFall::OnTriggerHold(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto& body = gameObject().Need<platform::Rigidbody>();
    body.isKinematic = false;
    body.useGravity = true;
}
