/*
 * The trigger callback writes the flag and the per-frame reset check clears it; a bullet leaving
 * the volume does not change it.
 */
#include "world/shootTrigger.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(shootTrigger, platform::Behaviour, FIELDS(shot, player))

void shootTrigger::OnStart() {
    player = GameObject::Find("Player");
}

void shootTrigger::OnTriggerBegin(platform::Collider& other) {
    shot = other.CompareTag("Gun");
}

void shootTrigger::OnUpdate() {
    if (reset_.noOneCanSee()) shot = false;
}
