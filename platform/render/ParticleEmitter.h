#pragma once
#include <string_view>

#include "platform/scene/Component.h"

namespace platform {

// The older particle emitter: an emit flag and one-shot bursts.
class ParticleEmitter : public Component {
public:
    bool emit = true;
    float minEmission = 10, maxEmission = 10;
    void Emit(); // one burst
    void Emit(int count);
    int bursts() const { return bursts_; }
    bool ReadExtra(std::string_view path, Json& out) const override;

private:
    int bursts_ = 0;
};

} // namespace platform
