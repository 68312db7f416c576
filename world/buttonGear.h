#pragma once
#include "platform/Prelude.h"

// A gear that turns while a plate's gate moves: about its forward axis while the gate goes to its end,
// about its back axis while it goes back.
class buttonGear : public Behaviour {
public:
    Ref<GameObject> myDoor;
    float gearSpeed = 0; // degrees per second

    void OnUpdate() override;
};
