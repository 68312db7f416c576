/*
 * Turns one probe entry into a drowning that plays out over two seconds. The trigger counts the
 * death, plays the sound and raises both flags; the next update starts the routine, which freezes
 * the hero, requests the death from lifeControl and then hands control back.
 */
#include "hero/drowner.h"

#include "flow/SmoothCameraFollow.h"
#include "hero/DeathCause.h"
#include "hero/GUIDeaths.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(drowner, platform::Behaviour,
                  FIELDS(drownPlayer, canDrown, animator, player, mainCam, GuiDeath), ROUTINES(Drown))

void drowner::OnStart() {
    player = GameObject::Find("Player");
    mainCam = GameObject::Find("mainCamera");
    GuiDeath = GameObject::Find("GUIDeaths");
}

void drowner::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector")) return;
    GuiDeath->Need<GUIDeaths>().Count(DeathCause::Drown);
    platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Death_Drowning", transform().position());
    canDrown = true;
    drownPlayer = true;
}

void drowner::OnUpdate() {
    // Lowered in every blackout frame, so the hero does not respawn still drowning.
    if (reset_.noOneCanSee()) animator->SetBool("Drown", false);
    if (drownPlayer && canDrown) {
        // Lowered before the start because drownPlayer stays true; without this a new routine
        // would begin every frame.
        canDrown = false;
        StartRoutine("Drown");
    }
}

Routine drowner::Drown() {
    mainCam->Need<SmoothCameraFollow>().followdistance = Vector3(0, 5, 150);
    player->Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    player->Need<playerStopper>().disableInput = true;
    animator->SetBool("Drown", true);
    co_await WaitSeconds(1);
    // At one second in; lifeControl then sets the respawn time two seconds later and starts the
    // fade half a second from here.
    player->Need<lifeControl>().dieFall = true;
    co_await WaitSeconds(1);
    player->Need<platform::Rigidbody>().constraints = 120;
    player->Need<playerStopper>().disableInput = false;
}
