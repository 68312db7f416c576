/*
 * Mirrors contact with this object into one flag on the hero, with every callback writing through
 * Set.
 */
#include "hero/floorCollider.h"

#include "hero/PlayerMove.h"

PLATFORM_REGISTER(floorCollider, platform::Behaviour, FIELDS(player))

void floorCollider::OnStart() {
    player = GameObject::Find("Player");
}

void floorCollider::Set(bool on) {
    player->Need<PlayerMove>().overrideGround = on;
}

void floorCollider::OnContactBegin(const platform::Contact&) {
    Debug::Info("IT WORKED", &gameObject());
    Set(true);
}

void floorCollider::OnContactHold(const platform::Contact&) {
    // Repeated while touching, so when one of two contacts ends, the other raises the flag again.
    Set(true);
}

void floorCollider::OnContactEnd(const platform::Contact&) {
    Set(false);
}
