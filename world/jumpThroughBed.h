#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Animator;
class Collider;
struct Contact;
} // namespace platform

// The one-way bed: passable while the hero probe is level with its jumper or below, solid once the probe
// is 0.5 above it, and while the hero stands on it (within 5) he cannot jump off himself. A falling bed
// drops straight down and loses its body where it lands on the floor; the world reset gives the body back.
class jumpThroughBed : public Behaviour {
public:
    Ref<GameObject> raycastDetector;
    Ref<GameObject> mattress; // with a box collider
    Ref<GameObject> jumper;   // with a box collider
    Ref<GameObject> player;
    bool fallingBed = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;

private:
    void GiveBody();

    WorldReset reset_;
};

// The one-way platform: its box collider is off while the hero probe is level with it or below, and on
// while the probe is above it.
class jumpThroughPlatform : public Behaviour {
public:
    Ref<GameObject> raycastDetector;

    void OnStart() override;
    void OnUpdate() override;
};

// The mushroom: one way like the platform, with a dead band (off below 2, on above 6), a high-jump
// animation and sound when the hero probe enters, and a jump lock while the hero is inside.
class mushroomJump : public Behaviour {
public:
    Ref<platform::Animator> animator;
    Ref<GameObject> raycastDetector;
    Ref<GameObject> mushJumper; // with a box collider
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
