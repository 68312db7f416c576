#pragma once
#include <string>

#include "platform/core/Trace.h"
#include "platform/testing/World.h"

namespace platform::testing {

// Drives a World's input the way a `corvel run --input` script does: every call applies one script
// entry at once, to be latched at the next frame's input latch. The on-screen layer is the default
// source, as in scripts.
class InputDriver {
public:
    enum class Source { Touch, Device };
    explicit InputDriver(World& world, Source source = Source::Touch) : world_(world), source_(source) {}

    InputDriver& HoldAxis(const std::string& axis, float value);
    InputDriver& Press(const std::string& button);
    InputDriver& Release(const std::string& button);
    // Keys by name ("space", "left", "a", "mouse 0").
    InputDriver& KeyDown(const std::string& key);
    InputDriver& KeyUp(const std::string& key);
    // Touches: phase "began", "moved", "stationary", "ended" or "cancelled"; pixels from the bottom-left.
    InputDriver& Touch(int finger, const std::string& phase, float x, float y);
    InputDriver& Mouse(float x, float y);

private:
    void Apply(Json entry);
    World& world_;
    Source source_;
};

} // namespace platform::testing
