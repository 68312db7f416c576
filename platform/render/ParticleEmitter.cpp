/*
 * Counts bursts and reports them as trace events, without simulating particles. The counter is
 * readable by the name "bursts".
 */
#include "platform/render/ParticleEmitter.h"

#include <cmath>

#include "platform/core/Trace.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace platform {

void ParticleEmitter::Emit() {
    // Uses the midpoint of the range, halves rounding away from zero: 3 and 4 give 3.5, so 4.
    Emit(static_cast<int>(std::lround((minEmission + maxEmission) * 0.5f)));
}

void ParticleEmitter::Emit(int count) {
    ++bursts_;
    Trace::Emit("particles.emit", {{"object", gameObject().name}, {"count", count}});
}

bool ParticleEmitter::ReadExtra(std::string_view path, Json& out) const {
    if (path != "bursts") return false;
    out = bursts_;
    return true;
}

} // namespace platform

PLATFORM_REGISTER(platform::ParticleEmitter, platform::Component, FIELDS(emit, minEmission, maxEmission))
