#pragma once
#include "platform/Prelude.h"

// Carries its body to the left at 12 units a second.
class ragdollVelocity : public Behaviour {
public:
    void OnUpdate() override;
};
