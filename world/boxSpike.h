#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A spike bed that impales boxes, the small box and the swimming sheep, and lets the small rock fall
// through.
class boxSpike : public Behaviour {
public:
    bool inDarkCave = false;

    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
