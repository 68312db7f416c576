#pragma once
#include "platform/Prelude.h"

// Holds its object's world rotation from start, so it never turns although its parent does.
class Antirotate : public Behaviour {
public:
    Quaternion objectRot;

    void OnStart() override;
    void OnUpdate() override;
};
