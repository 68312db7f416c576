#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

namespace Zorvik {

// Unlocks the swing-and-miss achievement when the hero's body enters its trigger.
class SwingAndMissDetector : public Behaviour {
public:
    void OnTriggerBegin(platform::Collider& other) override;
};

} // namespace Zorvik
