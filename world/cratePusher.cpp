/*
 * Changes the crate's own body and force component, so the push goes on after the crate has left
 * this trigger.
 */
#include "world/cratePusher.h"

#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(cratePusher, platform::Behaviour)

void cratePusher::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Pushable")) return;
    GameObject& crate = other.gameObject();
    crate.Need<platform::Rigidbody>().constraints = 0;
    crate.Need<platform::ConstantForce>().force = Vector3(0, -70, -70);
}
