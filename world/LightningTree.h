#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A tree held upright from creation that falls once the hero stands in the trigger.
class LightningTree : public Behaviour {
public:
    Ref<GameObject> lightningTree;

    void OnCreated() override;
    void OnTriggerHold(platform::Collider& other) override;
    void TreeFall();
};
