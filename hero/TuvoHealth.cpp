/*
 * Sets the hero's hit points to zero on each call while an "Enemy" overlaps, using the Health
 * found at start.
 */
#include "hero/TuvoHealth.h"

#include "hero/Health.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(TuvoHealth, platform::Behaviour, FIELDS(player, health))

void TuvoHealth::OnStart() {
    player = GameObject::Find("Player");
    health = player->GetComponent<Health>();
}

void TuvoHealth::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Enemy")) health->currentHealth = 0;
}
