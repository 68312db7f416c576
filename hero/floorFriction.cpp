/*
 * Polls the hero's PlayerMove each frame and keeps exactly one of two floor colliders switched on.
 */
#include "hero/floorFriction.h"

#include "hero/PlayerMove.h"

PLATFORM_REGISTER(floorFriction, platform::Behaviour, FIELDS(player, floorCollider, floorColliderMoving, h))

void floorFriction::OnStart() {
    player = GameObject::Find("Player");
    floorCollider = GameObject::Find("floorCollider");
    floorColliderMoving = GameObject::Find("floorColliderMoving");
}

void floorFriction::OnUpdate() {
    auto& move = player->Need<PlayerMove>();
    h = move.h;
    // Exact comparison: an h of 0.01 already selects the moving collider.
    const bool still = move.grounded && h == 0;
    floorColliderMoving->SetActive(!still);
    floorCollider->SetActive(still);
}
