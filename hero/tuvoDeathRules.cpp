/*
 * Finds the hero's Health once, so he must exist when the dog starts; at exactly 1180 units
 * nothing happens yet.
 */
#include "hero/tuvoDeathRules.h"

#include "hero/Health.h"

PLATFORM_REGISTER(tuvoDeathRules, platform::Behaviour, FIELDS(player, health))

void tuvoDeathRules::OnStart() {
    player = GameObject::FindWithTag("Player");
    health = player->GetComponent<Health>();
}

void tuvoDeathRules::OnUpdate() {
    // Every frame while it stays that far.
    if (Vector3::Distance(transform().position(), player->transform().position()) > 1180) health->Death();
}
