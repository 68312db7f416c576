#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A progress latch set when the hero's body enters; a box then resets to its second pose.
class bringBoxOver : public Behaviour {
public:
    bool bringBox = false;
    void OnTriggerBegin(platform::Collider& other) override;
};
