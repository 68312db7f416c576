#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// The zone where the hero meets the dog button: it shows his dog button group and remembers the meeting
// in the preference "metTuvo" (the key only).
class showTuvoBtn : public Behaviour {
public:
    void OnTriggerBegin(platform::Collider& other) override;
};
