#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// Sends a crate sliding: a "Pushable" entering loses every freeze and its constant force becomes
// (0, -70, -70), for good.
class cratePusher : public Behaviour {
public:
    void OnTriggerBegin(platform::Collider& other) override;
};
