#include "world/boulderFallTwo.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "world/PropRelease.h"

PLATFORM_REGISTER(boulderFallTwo, platform::Behaviour,
                  FIELDS(boulders, earthquake, camShake, shakeOnce, canshakeCam, player), ROUTINES(camshaker))

void boulderFallTwo::OnStart() {
    player = GameObject::Find("Player");
    props::GiveAll(boulders, props::kHeld);
    camShake->SetActive(false);
}

void boulderFallTwo::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    canshakeCam = true;
    props::GiveAll(boulders, props::kPlayPlane);
}

void boulderFallTwo::OnUpdate() {
    if (canshakeCam && shakeOnce) StartRoutine("camshaker");
    if (reset_.noOneCanSee()) {
        shakeOnce = true;
        // An entry after this life's shake left the request standing; kept, it would shake the new
        // life at once, with nothing released.
        canshakeCam = false;
        earthquake->Need<platform::AudioSource>().Stop();
    }
}

// The rumble goes on after the shake: only the world reset stops it.
Routine boulderFallTwo::camshaker() {
    shakeOnce = false;
    canshakeCam = false;
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/ENV_Earthquake", transform().position());
    camShake->SetActive(true);
    auto& rumble = earthquake->Need<platform::AudioSource>();
    if (!rumble.isPlaying()) rumble.Play();
    co_await WaitSeconds(2);
    camShake->SetActive(false);
    canshakeCam = false;
}
