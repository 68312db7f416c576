/*
 * Swaps the rigid-body constraints of one tree, found by name, from a held set to a falling set
 * when the hero is in the trigger.
 */
#include "world/LightningTree.h"

#include "platform/physics/Collider.h"
#include "world/PropRelease.h"

PLATFORM_REGISTER(LightningTree, platform::Behaviour, FIELDS(lightningTree), METHODS(TreeFall))

void LightningTree::OnCreated() {
    // The lookup replaces whatever the registered field held.
    lightningTree = GameObject::Find("lightningTree");
    auto& body = lightningTree->Need<platform::Rigidbody>();
    body.interpolation = 1;
    body.constraints = props::kHeld;
}

void LightningTree::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Player")) TreeFall();
}

void LightningTree::TreeFall() {
    auto& body = lightningTree->Need<platform::Rigidbody>();
    body.interpolation = 1;
    body.constraints = props::kTreeFall;
}
