#pragma once
#include <vector>

#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// The trigger volume over the pond's water: it notes whether the swimming sheep, the hero and the
// dragonfly are inside, and hands the sheep to every fish of the pond.
class pond : public Behaviour {
public:
    std::vector<Ref<GameObject>> fishes; // each carries a fish
    bool sheepInSight = false;
    bool corvelInSight = false;
    bool dragonFlyInSight = false;

    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
