/*
 * Trigger callbacks and a per-frame check write one shared value, the global time scale, and the
 * last write wins.
 */
#include "creatures/enemySlowTime.h"

#include "hero/Health.h"
#include "hero/PlayerMove.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(enemySlowTime, platform::Behaviour, FIELDS(player))

void enemySlowTime::OnStart() {
    player = GameObject::Find("Player");
}

void enemySlowTime::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Enemy") && !player->Need<PlayerMove>().grounded) Time::SetTimeScale(0.05f);
}

void enemySlowTime::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Enemy")) Time::SetTimeScale(1);
}

// While the trigger axis reads 1 or the hero is dead, a new slow-down cannot outlast the next
// update.
void enemySlowTime::OnUpdate() {
    if (platform::Input::GetAxisRaw("Trigger") == 1) Time::SetTimeScale(1);
    if (player->Need<Health>().dead) Time::SetTimeScale(1);
}
