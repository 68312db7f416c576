#pragma once
#include "platform/Prelude.h"

// Keeps the kill zone on its object live only while the object falls faster than 2 units a second.
class FallingObjectKill : public Behaviour {
public:
    void OnUpdate() override;
};
