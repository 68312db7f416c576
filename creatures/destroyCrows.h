#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A trigger latch: set once the hero (or whoever carries his tag) enters it. Nothing reads it yet.
class destroyCrows : public Behaviour {
public:
    bool burnCrows = false;

    void OnTriggerBegin(platform::Collider& other) override;
};
