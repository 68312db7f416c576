/*
 * Plays one event while the hero probe is inside the zone. OnTriggerHold runs repeatedly, so
 * canStartSound allows one start until OnTriggerEnd rearms it; OnUpdate keeps the sound's position
 * and volume current.
 */
#include "flow/fBomb.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(fBomb, platform::Behaviour, FIELDS(asset, canStartSound, volume))

void fBomb::OnStart() {
    sound = platform::AudioSystem::Get().CreateInstance(asset, this);
}

void fBomb::OnUpdate() {
    sound.Set3DPosition(transform().position());
    sound.SetVolume(volume);
}

void fBomb::OnTriggerHold(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector") || !canStartSound) return;
    canStartSound = false;
    sound.Start();
}

void fBomb::OnTriggerEnd(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector")) return;
    sound.Stop(platform::StopMode::AllowFadeOut);
    canStartSound = true;
}
