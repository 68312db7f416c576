/*
 * Makes the bed, the platform and the mushroom one-way by comparing the hero probe's height with
 * theirs each frame and switching box colliders. The bed and the mushroom also write the player's
 * disableJump flag. A falling bed gets its body at start, loses it on landing and gets it again in
 * the world reset.
 */
#include "world/jumpThroughBed.h"

#include "hero/playerStopper.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(jumpThroughBed, platform::Behaviour,
                  FIELDS(raycastDetector, mattress, jumper, player, fallingBed))
PLATFORM_REGISTER(jumpThroughPlatform, platform::Behaviour, FIELDS(raycastDetector))
PLATFORM_REGISTER(mushroomJump, platform::Behaviour, FIELDS(animator, raycastDetector, mushJumper, player))

namespace {

// Only vertical motion: position x and z and every rotation frozen.
constexpr int kFallingConstraints = 122;

void Solid(const GameObject& g, bool on) {
    g.Need<platform::BoxCollider>().SetEnabled(on);
}

// The flag is shared by the beds and mushrooms that use this player, so the last one to write it
// wins.
void JumpLock(const Ref<GameObject>& player, bool on) {
    player->Need<playerStopper>().disableJump = on;
}

} // namespace

void jumpThroughBed::OnStart() {
    player = GameObject::Find("Player");
    raycastDetector = GameObject::Find("raycastDetector");
    if (fallingBed) GiveBody();
    reset_.Find();
}

void jumpThroughBed::GiveBody() {
    auto* body = gameObject().GetComponent<platform::Rigidbody>();
    // A body already marked for removal can still be found, but constraints set on it would go
    // with it, so a new one is added. A body that stays is reused.
    if (!body || body->isRemoving()) body = gameObject().AddComponent<platform::Rigidbody>();
    body->constraints = kFallingConstraints;
}

void jumpThroughBed::OnUpdate() {
    const Vector3 probe = raycastDetector->transform().position();
    const Vector3 top = jumper->transform().position();
    // The full distance governs only the jump lock: from 20 on, this bed leaves the flag to
    // others. Height alone governs the colliders.
    const float d = Vector3::Distance(probe, top);
    // Between 0.1 and 0.5 neither (b) nor (c) runs, so the colliders keep their last state instead
    // of flickering at one threshold.
    const float dy = probe.y - top.y;
    // (a)
    if (d > 5 && d < 20) JumpLock(player, false);
    // (b)
    if (dy < 0.1f) {
        Solid(*jumper, false);
        Solid(*mattress, false);
        if (d < 20) JumpLock(player, false);
    }
    // (c)
    if (dy > 0.5f) {
        Solid(*jumper, true);
        Solid(*mattress, true);
        if (d < 5) JumpLock(player, true);
    }
    // (d)
    if (fallingBed && reset_.noOneCanSee()) GiveBody();
}

void jumpThroughBed::OnContactBegin(const platform::Contact& contact) {
    if (!fallingBed || !contact.gameObject().CompareTag("FloorsWalls")) return;
    // It stays where it landed.
    if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) platform::Destroy(body);
}

void jumpThroughPlatform::OnStart() {
    if (!raycastDetector) raycastDetector = GameObject::Find("raycastDetector");
}

void jumpThroughPlatform::OnUpdate() {
    const float d = raycastDetector->transform().position().y - transform().position().y;
    auto& box = gameObject().Need<platform::BoxCollider>();
    // The order matters: at d = 3 both lines run and the second leaves the box on, so the switch
    // point is 0. Swapped, the box would stay off up to 5.
    if (d < 5) box.SetEnabled(false);
    if (d > 0) box.SetEnabled(true);
}

void mushroomJump::OnStart() {
    player = GameObject::Find("Player");
    if (!raycastDetector) raycastDetector = GameObject::Find("raycastDetector");
}

void mushroomJump::OnUpdate() {
    const float d = raycastDetector->transform().position().y - transform().position().y;
    // At d = 4 neither branch runs: a hero coming from below still finds it passable, one coming
    // from above still finds it solid.
    if (d < 2) {
        Solid(*mushJumper, false);
        Solid(gameObject(), false);
    }
    if (d > 6) {
        Solid(*mushJumper, true);
        Solid(gameObject(), true);
    }
}

void mushroomJump::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector")) return;
    animator->SetBool("Jump", true);
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Mushroom_Jump_High",
                                             transform().position());
}

void mushroomJump::OnTriggerHold(platform::Collider& other) {
    // Repeated while he is inside, so a release written by a nearby bed doesn't last.
    if (other.CompareTag("Player")) JumpLock(player, true);
}

void mushroomJump::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("raycastDetector")) animator->SetBool("Jump", false);
    if (other.CompareTag("Player")) JumpLock(player, false);
}
