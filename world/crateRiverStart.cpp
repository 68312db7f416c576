/*
 * Starts the ride on the first "Gun" collider to enter, with triggered blocking later ones. The
 * trigger callback does the immediate work and leaves the timed camera shake to camshaker;
 * OnUpdate undoes the clip and the guard at the world reset.
 */
#include "world/crateRiverStart.h"

#include "hero/withoutdying.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(crateRiverStart, platform::Behaviour,
                  FIELDS(deathCheck, crateAnim, rocks, player, camShake, check42, triggered),
                  ROUTINES(camshaker))

void crateRiverStart::OnStart() {
    player = GameObject::Find("Player");
}

void crateRiverStart::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Gun") || triggered) return;
    deathCheck->start();
    crateAnim->SetBool("Start", true);
    // Keeps further shots from restarting the challenge or overlapping the shakes.
    triggered = true;
    StartRoutine("camshaker");
    // The rocks fall and roll in the play plane.
    for (const Ref<GameObject>& rock : rocks)
        rock->Need<platform::Rigidbody>().constraints =
            platform::Freeze::PositionZ | platform::Freeze::RotationY | platform::Freeze::RotationZ;
}

Routine crateRiverStart::camshaker() {
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/ENV_Earthquake", transform().position());
    camShake->SetActive(true);
    co_await WaitSeconds(2);
    camShake->SetActive(false);
}

void crateRiverStart::OnUpdate() {
    // With check42 false a reset leaves triggered set, so the ride cannot be shot again. The
    // rocks' constraints are not restored in either case.
    if (reset_.noOneCanSee() && check42) {
        crateAnim->SetBool("Start", false);
        triggered = false;
    }
}
