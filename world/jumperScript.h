#pragma once
#include <string>

#include "platform/Prelude.h"

namespace platform {
class Animator;
class Collider;
struct Contact;
} // namespace platform

// The pushing pad: in every physics step in which the hero's body touches it, his body gets a force of
// `highJump` along the pad's own up axis.
class jumperScript : public Behaviour {
public:
    Ref<GameObject> player;
    float highJump = 1500;

    void OnStart() override;
    void OnContactHold(const platform::Contact& contact) override;
};

// The bouncing bed: the hero entering its trigger starts its "Jumped" animation and its spring sound,
// louder the faster he came.
class BedJump : public Behaviour {
public:
    Ref<platform::Animator> animator;
    std::string jumpSound; // clip for the bed's own sound source

    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
};

// Scene furniture with no behaviour.
class bedJumpGroundPlayer : public Behaviour {};

// Polls the device's "Jump" and does nothing with it.
class jumpSoundTest : public Behaviour {
public:
    void OnUpdate() override;
};
