#pragma once
#include "platform/Prelude.h"

// Clamps its object's world x between two bounds every frame; y and z stay.
class xLimiter : public Behaviour {
public:
    float directionOne = -0.001f; // lower bound
    float directionTwo = 0.001f;  // upper bound, applied second

    void OnUpdate() override;
};
