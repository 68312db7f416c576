/*
 * The latch and the box collider change together: entry sets the one and disables the other, and
 * the reset reverses both.
 */
#include "world/switchWeightOff.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(switchWeightOff, platform::Behaviour, FIELDS(entered, player))

void switchWeightOff::OnStart() {
    player = GameObject::Find("Player");
}

void switchWeightOff::OnUpdate() {
    if (!reset_.noOneCanSee()) return;
    entered = false;
    Ref<platform::BoxCollider>(gameObject().GetComponent<platform::BoxCollider>())->SetEnabled(true);
}

void switchWeightOff::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    entered = true;
    // Only the collider is switched off, not the object, so the update can still run the reset
    // check that enables it again.
    Ref<platform::BoxCollider>(gameObject().GetComponent<platform::BoxCollider>())->SetEnabled(false);
}
