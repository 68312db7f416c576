#pragma once
#include <string>

#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

// The engine's own listener; sound sources are heard through it (enumerate with FindObjectsOfType).
class AudioListener : public Component {};

// An engine sound source playing one clip by name; lengths come from the audio catalogue ("clips").
// It never plays on its own: only Play and PlayOneShot start it.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.f; // 0 to 1; written through SetVolume
    bool loop = false;

    // Plays the clip from its start (restarts when playing).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Playing and not paused; a non-looping clip ends after its length.
    bool isPlaying() const;
    // Clamped to [0, 1].
    void SetVolume(float v);
    // Another clip over this source's own playback, at volume × scale.
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.f);
    // A clip at a world point, on a source of its own that goes when the clip ends.
    static void PlayClipAtPoint(const std::string& pointClip, const Vector3& position, float volume = 1.f);
    // Seconds since the last Play.
    double playbackTime() const;

protected:
    void Attached() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0; // unscaled time of the last Play, less the time spent paused
    double pausedAt_ = 0;
};

} // namespace platform
