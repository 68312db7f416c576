#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A latch set when the hero's body enters; it closes its own volume until the world reset opens it.
class switchWeightOff : public Behaviour {
public:
    bool entered = false;
    Ref<GameObject> player;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    WorldReset reset_;
};
