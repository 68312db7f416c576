/*
 * Compares the straight-line distance on all three axes with the limit every frame; a distance of
 * exactly 1000 still counts as near.
 */
#include "flow/brelkDistance.h"

#include "platform/audio/AudioSystem.h"

PLATFORM_REGISTER(brelkDistance, platform::Behaviour, FIELDS(player))

void brelkDistance::OnStart() {
    player = GameObject::Find("Player");
}

void brelkDistance::OnUpdate() {
    const float d = Vector3::Distance(player->transform().position(), transform().position());
    gameObject().Need<platform::AudioEmitter>().SetEnabled(d <= 1000);
}
