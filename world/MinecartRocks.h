#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// The marked place a levitated object must rest in: once one stays there the wall may go, for good.
class MinecartRocks : public Behaviour {
public:
    bool wallisdistructable = false;

    void OnStart() override;
    void OnTriggerHold(platform::Collider& other) override;
};
