/*
 * Steers a falling safe through its constant force and body constraints, and turns contacts with
 * two named colliders into sounds and a hit flag. A contact raises `wolfGotHit`, and the frame
 * step then rewrites force and constraints until the world reset restores them. One-shot guards
 * keep repeated contacts from repeating the sounds.
 */
#include "creatures/wolfSafeHit.h"

#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(wolfSafeHit, platform::Behaviour,
                  FIELDS(wolfGotHit, canHitFloor, canHitWolf, player, velY, hitobject))

namespace {
constexpr int kSafeLayer = 26;
constexpr int kIgnoreRaycastLayer = 2;
} // namespace

void wolfSafeHit::OnStart() {
    player = GameObject::Find("Player");
    gameObject().layer = kSafeLayer;
    reset_.Find();
}

void wolfSafeHit::OnUpdate() {
    auto& body = gameObject().Need<platform::Rigidbody>();
    auto& push = gameObject().Need<platform::ConstantForce>();
    velY = body.velocity().y;
    if (reset_.noOneCanSee()) {
        gameObject().layer = kSafeLayer;
        canHitWolf = true;
        push.force = Vector3(0, -800, 0);
        body.constraints = platform::Freeze::PositionZ;
        // Cleared before the test below, so a reset frame keeps the plane lock and the downward
        // push just written.
        wolfGotHit = false;
    }
    // Needs exactly zero, so further contacts of a safe still moving vertically stay silent.
    if (body.velocity().y == 0) canHitFloor = true;
    if (wolfGotHit) {
        body.constraints = 0;
        push.force = Vector3(0, -800, 1000);
    }
    if (transform().position().y < -400) body.isKinematic = true;
}

void wolfSafeHit::OnContactBegin(const platform::Contact& contact) {
    const GameObject& other = contact.collider->gameObject();
    hitobject = other.name;
    auto& audio = platform::AudioSystem::Get();
    if (other.name == "WolfSafeCollider") {
        if (canHitWolf) {
            canHitWolf = false;
            audio.PlayOneShot("event:/Environment/OBJ_Safe_Hit_Wolf", transform().position());
        }
        if (transform().localPosition().y > -7) wolfGotHit = true;
    }
    if (other.name == "FloorCollider" && canHitFloor) {
        canHitFloor = false;
        audio.PlayOneShot("event:/Environment/OBJ_Safe_Hits_Floor", transform().position());
        // Waits for an armed floor contact, so the safe keeps its layer while it drops from the
        // wolf.
        if (wolfGotHit) gameObject().layer = kIgnoreRaycastLayer;
    }
}
