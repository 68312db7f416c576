#pragma once
#include "platform/Prelude.h"

namespace Zorvik {

// Each time its object becomes active, deactivates it again after `duration` seconds of game time.
class TimedDisable : public Behaviour {
public:
    float duration = 2.f;

    void OnEnabled() override;
    Routine disableAfter();
};

} // namespace Zorvik
