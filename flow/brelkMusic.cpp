/*
 * Plays one of three themes while the hero probe is in the zone and silences the other zones'
 * themes. The trigger callbacks keep `inRange`, and OnUpdate acts on it together with the request
 * flags `playMusic` and `stopMusic`. Zones talk to each other by setting `stopMusic` on one
 * another, which the receiver handles in its own update.
 */
#include "flow/brelkMusic.h"

#include "flow/pauseMenu.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(brelkMusic, platform::Behaviour,
                  FIELDS(player, playMusic, stopMusic, inRange, pause, firstMusic, guitar, caveslide,
                         mainMusic, guitarMusic, caveSlideMusic))

void brelkMusic::OnStart() {
    auto& audio = platform::AudioSystem::Get();
    mainTheme = audio.CreateInstance("event:/Music/Music", this);
    guitarTheme = audio.CreateInstance("event:/Music/Music_2", this);
    caveTheme = audio.CreateInstance("event:/Music/Stream_Music", this);
    player = GameObject::Find("Player");
    pause = GameObject::Find("PauseMenu");
}

void brelkMusic::OnUpdate() {
    mainTheme.Set3DPosition(player->transform().position());
    mainTheme.SetPaused(pause->Need<pauseMenu>().paused);
    // A request made while the probe is outside stays pending until it enters, then is used up.
    if (playMusic && inRange) {
        playMusic = false;
        if (firstMusic) mainTheme.Start();
        if (guitar) guitarTheme.Start();
        if (caveslide) caveTheme.Start();
    }
    // Handled after the start, so when both requests meet in one frame the stop wins.
    if (stopMusic) {
        stopMusic = false;
        for (auto* theme : {&mainTheme, &guitarTheme, &caveTheme})
            theme->Stop(platform::StopMode::AllowFadeOut);
    }
    // Repeated every frame in range, so the other two zones are kept silent for as long as the
    // probe stays. Both references must be set for a zone with this flag.
    if (guitar && inRange) {
        mainMusic->Need<brelkMusic>().stopMusic = true;
        caveSlideMusic->Need<brelkMusic>().stopMusic = true;
    }
    if (caveslide && inRange) {
        mainMusic->Need<brelkMusic>().stopMusic = true;
        guitarMusic->Need<brelkMusic>().stopMusic = true;
    }
    if (firstMusic && inRange) {
        caveSlideMusic->Need<brelkMusic>().stopMusic = true;
        guitarMusic->Need<brelkMusic>().stopMusic = true;
    }
}

void brelkMusic::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("raycastDetector")) inRange = true;
}

void brelkMusic::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("raycastDetector")) inRange = false;
}
