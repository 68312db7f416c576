#pragma once
#include <string_view>

#include "platform/scene/Component.h"

namespace platform {

// A particle system's playback state; bursts are traced as "particles.emit" with the object and count.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool emissionEnabled = true;
    bool loop = true;
    float duration = 5;
    float rateOverTime = 10;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_; }
    void Emit(int count);
    int emittedCount() const { return emitted_; } // particles emitted by bursts since the last Play

    bool ReadExtra(std::string_view path, Json& out) const override;

protected:
    // Reactivating a system restarts it.
    void LiveChanged(bool live) override;

private:
    bool playing_ = false;
    int emitted_ = 0;
};

} // namespace platform
