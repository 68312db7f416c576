#pragma once
#include "platform/Prelude.h"

// Holds its object's world rotation from start, as Antirotate does, under another field name.
class ignoreRotation : public Behaviour {
public:
    Quaternion rot;

    void OnStart() override;
    void OnUpdate() override;
};
