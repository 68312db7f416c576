/*
 * Keeps four song instances at the camera and plays the flagged one while the hero probe is in the
 * zone. OnStart makes the instances, OnTriggerHold starts a song and clears canPlay, and
 * OnTriggerEnd sets it again and stops the song. OnUpdate moves the songs and reads the same
 * latch.
 */
#include "flow/brelkmusicBomb.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(brelkmusicBomb, platform::Behaviour,
                  FIELDS(canPlay, isWoodlands, isOneForSorrow, isBlitz, isDrowning, listener))

void brelkmusicBomb::OnStart() {
    listener = GameObject::Find("playerCamera");
    auto& audio = platform::AudioSystem::Get();
    woodlandSong = audio.CreateInstance("event:/Music/Woodland Synth", this);
    oneForSorrowSong = audio.CreateInstance("event:/Music/One for Sorrow Two for Joy", this);
    blitzSong = audio.CreateInstance("event:/Music/Blitz", this);
    drowningSong = audio.CreateInstance("event:/Music/Drowning", this);
}

void brelkmusicBomb::OnUpdate() {
    const Vector3 at = listener->transform().position();
    for (auto* song : {&woodlandSong, &oneForSorrowSong, &blitzSong, &drowningSong})
        song->Set3DPosition(at);
    if (canPlay) StopFlagged();
}

void brelkmusicBomb::OnTriggerHold(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector") || !canPlay) return;
    // Cleared before the start: with canPlay still true, OnUpdate would stop the new song on its
    // next run and each further physics step would start it again.
    canPlay = false;
    platform::EventInstance* songs[] = {&woodlandSong, &oneForSorrowSong, &blitzSong, &drowningSong};
    const bool flags[] = {isWoodlands, isOneForSorrow, isBlitz, isDrowning};
    // With two flags set, the later song in the array stays: with 0 and 2 set, the pass for song 2
    // stops song 0 again.
    for (int i = 0; i < 4; ++i) {
        if (!flags[i]) continue;
        songs[i]->Start();
        for (int j = 0; j < 4; ++j)
            if (j != i) songs[j]->Stop(platform::StopMode::AllowFadeOut);
    }
}

void brelkmusicBomb::OnTriggerEnd(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector")) return;
    canPlay = true;
    StopFlagged();
}

void brelkmusicBomb::StopFlagged() {
    if (isWoodlands) woodlandSong.Stop(platform::StopMode::AllowFadeOut);
    if (isOneForSorrow) oneForSorrowSong.Stop(platform::StopMode::AllowFadeOut);
    if (isBlitz) blitzSong.Stop(platform::StopMode::AllowFadeOut);
    if (isDrowning) drowningSong.Stop(platform::StopMode::AllowFadeOut);
}
