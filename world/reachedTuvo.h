#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A latch set when the hero's body reaches the dog; it also switches a camera zone off for good.
class reachedTuvo : public Behaviour {
public:
    bool corvelReachedTuvo = false;
    Ref<GameObject> camControls;
    void OnTriggerBegin(platform::Collider& other) override;
};
