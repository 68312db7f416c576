#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A rock held in the air from creation that drops once the hero stands in the trigger; nothing brings it
// back.
class RockFall : public Behaviour {
public:
    void OnCreated() override;
    void OnTriggerHold(platform::Collider& other) override;
};
