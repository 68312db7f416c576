/*
 * Snaps the rope on a "Gun" entry and switches off its own sphere, so a second shot cannot snap it
 * again before the world reset.
 */
#include "world/crateShoot.h"

#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "world/PropRelease.h"

PLATFORM_REGISTER(crateShoot, platform::Behaviour, FIELDS(ammoCrate, player, antiBullet, crowRope))

void crateShoot::OnStart() {
    player = GameObject::Find("Player");
}

void crateShoot::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Gun")) return;
    // antiBullet is touched only when crowRope is set, here and in the reset, so a rope without a
    // crow can leave it unassigned.
    if (crowRope) props::SetBox(*antiBullet, false);
    ammoCrate->Need<platform::Rigidbody>().constraints = props::kPlayPlane;
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Rope_Snap", transform().position());
    Ref<platform::SphereCollider>(gameObject().GetComponent<platform::SphereCollider>())->SetEnabled(false);
}

void crateShoot::OnUpdate() {
    if (!reset_.noOneCanSee()) return;
    Ref<platform::SphereCollider>(gameObject().GetComponent<platform::SphereCollider>())->SetEnabled(true);
    if (crowRope) props::SetBox(*antiBullet, true);
}
