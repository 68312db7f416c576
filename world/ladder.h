#pragma once
#include "platform/Prelude.h"
#include "world/ForceZone.h"

namespace platform {
class Collider;
} // namespace platform

// A climbing zone: the device's "Grab" held lifts the hero; pressing it frees his body of drag, letting
// go makes it hang (drag 10000). Like the updraft, a stay longer than `loadDelay` loads the active scene
// again.
class ladder : public Behaviour {
public:
    float lift = 0;
    float loadDelay = 0;
    float counter = 0;

    void OnCreated() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

private:
    forcezone::ReloadCount reload_;
};
