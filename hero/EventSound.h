#pragma once
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

// Event instances that follow their owner each frame: the volume is written only when it changes, so
// the trace shows a change once rather than every frame.
inline void FollowWithVolume(platform::EventInstance& sound, const Vector3& position, float volume) {
    sound.Set3DPosition(position);
    if (sound.volume() != volume) sound.SetVolume(volume);
}
