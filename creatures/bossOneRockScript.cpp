/*
 * Pulls its rock in depth each frame and reports head contacts to bossOne by setting bossIsHit.
 * The latch canPlayHitHead, shared by the update and the contact handler, limits the sound and the
 * switch to a trigger.
 */
#include "creatures/bossOneRockScript.h"

#include <algorithm>

#include "creatures/bossOne.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(bossOneRockScript, platform::Behaviour,
                  FIELDS(bossHead, bossScene, startPos, canPlayHitHead))

void bossOneRockScript::OnStart() {
    startPos = transform().position();
}

void bossOneRockScript::OnUpdate() {
    if (bossScene->Need<bossOne>().openFlaps) {
        Transform& t = transform();
        Vector3 p = t.position();
        // Closes 20 * dt of the depth gap, a third per frame at 60 frames a second. The cap at 1
        // keeps frames longer than 0.05 s from overshooting.
        p.z += (bossHead->transform().position().z - p.z) * std::min(1.f, Time::deltaTime() * 20);
        t.SetPosition(p);
        gameObject().Need<platform::Rigidbody>().constraints = 0;
    }
    if (Vector3::Distance(transform().position(), startPos) > 180) canPlayHitHead = true;
}

void bossOneRockScript::OnContactBegin(const platform::Contact& contact) {
    if (!contact.collider->gameObject().CompareTag("bossHead")) return;
    // Set ahead of the latch test, so a repeated touch still counts as a hit.
    bossScene->Need<bossOne>().bossIsHit = true;
    if (!canPlayHitHead) return;
    canPlayHitHead = false;
    platform::AudioSystem::Get().PlayOneShot("event:/Boss01/B1_Rock_Hit_Head", transform().position());
    gameObject().Need<platform::MeshCollider>().isTrigger = true;
}
