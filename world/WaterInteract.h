#pragma once
#include <string>

#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A water volume: lifts every body inside it toward its surface, slows it with the water's drag, splashes
// when something falls in, and tells the pond fish whether the hero is in it.
class WaterInteract : public Behaviour {
public:
    std::string splashSound; // clip for the volume's own sound source
    Vector3 force{0, 16.5f, 0};
    bool effectPlayerDrag = false; // the entry also gives the hero's body the water drag
    float resistance = 0.4f;
    float angularResistance = 0.2f;
    bool playerEnteredWater = false; // the hero probe is inside

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
