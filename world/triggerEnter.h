#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A latch set when the hero probe enters; it stays set for the life of the scene.
class triggerEnter : public Behaviour {
public:
    bool entered = false;
    void OnTriggerBegin(platform::Collider& other) override;
};
