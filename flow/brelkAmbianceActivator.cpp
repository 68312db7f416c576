/*
 * Plays the ambience of a trigger zone and passes the pause state on to the sound buses. OnStart
 * creates all four beds, whichever the zone uses, so OnUpdate can move them to the hero without
 * checks. The trigger callbacks start and stop those whose flags are set, with `canPlayEvent` as
 * the latch between them.
 */
#include "flow/brelkAmbianceActivator.h"

#include "flow/pauseMenu.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(brelkAmbianceActivator, platform::Behaviour,
                  FIELDS(canPlayEvent, forest, cave, bunker, water, player, pause))

void brelkAmbianceActivator::OnStart() {
    pause = GameObject::Find("PauseMenu");
    player = GameObject::Find("Player");
    auto& audio = platform::AudioSystem::Get();
    forestAmbiance = audio.CreateInstance("event:/Environment/ENV_Forest_Background_All", this);
    caveAmbiance = audio.CreateInstance("event:/Environment/ENV_Cave_All", this);
    bunkerAmbiance = audio.CreateInstance("event:/Environment/ENV_Bunker_All", this);
    waterAmbiance = audio.CreateInstance("event:/Environment/ENV_Rushing_Water_All", this);
    sfxBus = audio.GetBus("bus:/SFX");
    ambianceBus = audio.GetBus("bus:/Ambiance");
    musicBus = audio.GetBus("bus:/EP1Music");
}

void brelkAmbianceActivator::OnUpdate() {
    const Vector3 at = player->transform().position();
    for (auto* bed : {&forestAmbiance, &caveAmbiance, &bunkerAmbiance, &waterAmbiance})
        bed->Set3DPosition(at);
    // Read every frame and written to buses shared by all zones; they agree because each reads the
    // same pause menu.
    const bool paused = pause->Need<pauseMenu>().paused;
    ambianceBus.SetPaused(paused);
    sfxBus.SetPaused(paused);
    musicBus.SetPaused(paused);
}

void brelkAmbianceActivator::OnTriggerHold(platform::Collider& other) {
    // The callback repeats while the probe stays inside, so without the latch the beds would be
    // started again each time.
    if (!other.CompareTag("raycastDetector") || !canPlayEvent) return;
    canPlayEvent = false;
    if (forest) forestAmbiance.Start();
    if (water) waterAmbiance.Start();
    if (cave) caveAmbiance.Start();
    if (bunker) bunkerAmbiance.Start();
}

void brelkAmbianceActivator::OnTriggerEnd(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector")) return;
    // Sets the latch again, so the next visit starts the beds anew.
    canPlayEvent = true;
    if (forest) forestAmbiance.Stop(platform::StopMode::AllowFadeOut);
    if (water) waterAmbiance.Stop(platform::StopMode::AllowFadeOut);
    if (cave) caveAmbiance.Stop(platform::StopMode::AllowFadeOut);
    if (bunker) bunkerAmbiance.Stop(platform::StopMode::AllowFadeOut);
}
