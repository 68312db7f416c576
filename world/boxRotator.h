#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// Turns a "Pushable" entering one small step (factor 6 x frame time) toward a half turn about the world
// back axis; each entry gives one step only.
class boxRotator : public Behaviour {
public:
    void OnTriggerBegin(platform::Collider& other) override;
};
