/*
 * Keeps a playing flag and a burst total, driven by direct calls or by changes in liveness. Bursts
 * go to the trace, and both values can be read by name.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Trace.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace platform {

void ParticleSystem::Play() {
    playing_ = true;
    // Restarting also resets the total, even if the system was already playing.
    emitted_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Emit(int count) {
    // Empty or negative bursts leave neither a count nor a trace.
    if (count <= 0) return;
    emitted_ += count;
    Trace::Emit("particles.emit", {{"object", gameObject().name}, {"count", count}});
}

void ParticleSystem::LiveChanged(bool live) {
    // Without playOnAwake, going live changes nothing, but going dead stops playback either way.
    if (live && playOnAwake)
        Play();
    else if (!live)
        Stop();
}

bool ParticleSystem::ReadExtra(std::string_view path, Json& out) const {
    if (path == "isPlaying")
        out = playing_;
    else if (path == "emittedCount")
        out = emitted_;
    else
        return false;
    return true;
}

} // namespace platform

PLATFORM_REGISTER(platform::ParticleSystem, platform::Component,
                  FIELDS(playOnAwake, emissionEnabled, loop, duration, rateOverTime), ORDER(-1000))
