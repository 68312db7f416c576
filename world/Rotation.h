#pragma once
#include "platform/Prelude.h"

// A spinning prop: turns about its own forward axis (its own up axis when `sideWays`). The first boss
// switches it on and off.
class Rotation : public Behaviour {
public:
    float speed = 300; // degrees per second
    bool sideWays = false;

    void OnUpdate() override;
};

// A propeller: turns about the world forward axis.
class PropellerRotation : public Behaviour {
public:
    float speed = 300; // degrees per second

    void OnUpdate() override;
};

// The seesaw's sounds, by the angular speed of its body: a launch above 4 rad/s, a light knock between 2
// and 4; both re-armed below 2.
class seesawRotation : public Behaviour {
public:
    float rotation = 0;
    bool canPlaySound = true;
    bool canPlaySoundLight = true;

    void OnUpdate() override;
};
