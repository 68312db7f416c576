/*
 * Keeps a frozen body with its flames off until a held contact with a Pickup, while the sheep is
 * lit, starts a countdown. Each further such contact sets the time anew, and OnUpdate then loosens
 * the constraints.
 */
#include "world/BurningTree.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/FireEmitters.h"
#include "world/FireSheep.h"

PLATFORM_REGISTER(BurningTree, platform::Behaviour,
                  FIELDS(flameSheep, treeflame01, treeflame02, treeflame03, counter))

void BurningTree::OnCreated() {
    // Far beyond normal game time, so OnUpdate returns early until a contact sets a real one.
    counter = 1e12f;
    SetEmission({&treeflame01, &treeflame02, &treeflame03}, false);
    auto& body = gameObject().Need<platform::Rigidbody>();
    body.interpolation = 1;
    body.constraints = platform::Freeze::All;
}

void BurningTree::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Pickup") && flameSheep->Need<FireSheep>().sheepislit) {
        SetEmission({&treeflame01, &treeflame02, &treeflame03}, true);
        counter = Time::time() + 2;
    }
    if (other.CompareTag("Water")) SetEmission({&treeflame01, &treeflame02, &treeflame03}, false);
}

void BurningTree::OnUpdate() {
    if (Time::time() <= counter) return;
    Debug::Info("COUNTERWORKED", this);
    // Position x and rotation about y and z stay frozen: the tree tips over in the play plane.
    gameObject().Need<platform::Rigidbody>().constraints =
        platform::Freeze::PositionX | platform::Freeze::RotationY | platform::Freeze::RotationZ;
}
