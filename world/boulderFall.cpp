/*
 * Frees held boulders by changing their constraints, either on the hero's entry or when the frame
 * call sees the target's `shot` flag. Both ways clear `canShoot`, so the first one closes the shot
 * path until the reset, and both end in the same shake routine.
 */
#include "world/boulderFall.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "world/PropRelease.h"
#include "world/shootTrigger.h"

PLATFORM_REGISTER(boulderFall, platform::Behaviour,
                  FIELDS(boulders, earthquake, camShake, canshakeCam, player, myShootTrigger, canShoot),
                  ROUTINES(camshaker))

void boulderFall::OnStart() {
    player = GameObject::Find("Player");
    props::GiveAll(boulders, props::kHeld);
    camShake->SetActive(false);
}

void boulderFall::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    canShoot = false;
    // The entry only leaves a request; the next frame call consumes it and starts the routine.
    canshakeCam = true;
    props::SetBox(gameObject(), false);
    props::GiveAll(boulders, props::kPlayPlane);
}

void boulderFall::OnUpdate() {
    if (myShootTrigger->Need<shootTrigger>().shot && canShoot) {
        canShoot = false;
        StartRoutine("camshaker");
        props::SetBox(*myShootTrigger, false);
        // With its own box off as well, a later walk-in can't ask for a second shake before the
        // reset.
        props::SetBox(gameObject(), false);
        props::GiveAll(boulders, props::kPlayPlane);
    }
    if (canshakeCam) {
        canshakeCam = false;
        StartRoutine("camshaker");
    }
    if (reset_.noOneCanSee()) {
        canShoot = true;
        props::SetBox(*myShootTrigger, true);
        props::SetBox(gameObject(), true);
        earthquake->Need<platform::AudioSource>().Stop();
    }
}

Routine boulderFall::camshaker() {
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/ENV_Earthquake", transform().position());
    camShake->SetActive(true);
    auto& rumble = earthquake->Need<platform::AudioSource>();
    if (!rumble.isPlaying()) rumble.Play();
    co_await WaitSeconds(2);
    camShake->SetActive(false);
    co_await WaitSeconds(2);
    // The rumble ends about four seconds after the routine began, two seconds after the shake,
    // unless a reset has stopped it sooner.
    earthquake->Need<platform::AudioSource>().Stop();
}
