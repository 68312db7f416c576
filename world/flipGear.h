#pragma once
#include "platform/Prelude.h"

// A gear that turns while a flipper plate's flaps swing, with its own turning sound.
class flipGear : public Behaviour {
public:
    Ref<GameObject> myFlipper; // the flipper plate
    float gearSpeed = 0;       // degrees per second
    bool audioGear = false;
    Ref<GameObject> rotationSound; // carries a sound source

    void OnUpdate() override;
};
