#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A progress latch set when the hero's body enters; the dark-cave sheep then resets to its second
// position.
class bringSheepOver : public Behaviour {
public:
    bool bringSheep = false;
    void OnTriggerBegin(platform::Collider& other) override;
};
