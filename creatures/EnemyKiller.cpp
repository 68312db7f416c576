/*
 * Zeroes the hit points of one assigned object as soon as anything tagged "Enemy" enters the
 * trigger.
 */
#include "creatures/EnemyKiller.h"

#include "hero/Health.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(EnemyKiller, platform::Behaviour, FIELDS(bigdog, health))

void EnemyKiller::OnStart() {
    health = bigdog->GetComponent<Health>();
}

void EnemyKiller::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Enemy")) health->currentHealth = 0;
}
