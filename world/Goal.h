#pragma once
#include "platform/Prelude.h"
#include "world/ForceZone.h"

namespace platform {
class Collider;
} // namespace platform

// An updraft that lifts the hero and the dog; once the hero has been inside for longer than `loadDelay`
// the active scene is loaded again. Leaving restarts his count.
class Goal : public Behaviour {
public:
    float lift = 0;
    float tuvoforce = 0;
    float loadDelay = 0;
    float counter = 0;

    void OnCreated() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

private:
    forcezone::ReloadCount reload_;
};
