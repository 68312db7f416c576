#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}
class withoutdying;

namespace Zorvik {

// Unlocks the no-dying-in-the-stream achievement when the hero's body enters its trigger while its
// pass-without-dying challenge holds.
class NoSwimmingDetector : public Behaviour {
public:
    Ref<withoutdying> deathCheck;
    void OnTriggerBegin(platform::Collider& other) override;
};

} // namespace Zorvik
