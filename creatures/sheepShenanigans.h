#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
class Rigidbody;
} // namespace platform

// The puzzle sheep the gun levitates: carried into a fire pit it burns (and dies 4 s later unless water
// puts it out), in water it swims, a bullet shoots it dead, spikes impale it, the ledge wolf's bite takes
// it, the pond fish eat it. A released springy sheep stands up again after 2 s. Its frame rules run in a
// fixed order, later ones overriding what earlier ones wrote; the world reset brings most of it back.
class sheepShenanigans : public Behaviour {
public:
    // Scene-set references and flags.
    Ref<platform::Animator> animator;
    Ref<GameObject> sheepRoot; // carries the visible body; moved to show the death, swim and eaten poses
    Ref<GameObject> innerCore;
    Ref<GameObject> outerCore;
    Ref<GameObject> smoke;
    bool caveSheep = false; // lights a dark cave while burning; the world reset puts its fire out
    Ref<GameObject> lightOne;
    Ref<GameObject> lightTwo;
    Ref<GameObject> lightSource;
    bool fireSheep = false; // carries an igniting collider
    Ref<GameObject> fireCollider;
    bool isFishSheep = false; // the pond fish's prey
    Ref<GameObject> inwaterCollider;
    Ref<GameObject> splash;
    bool isWolfSheep = false;
    Ref<GameObject> wolfCollider; // the ledge wolf's bite volume
    bool springBack = false;      // stands up again after a levitation

    // Shared with fire, water, spikes, the fish and boss two.
    bool onFire = false;
    bool inWater = false;
    bool sheepImpaled = false;
    bool turnRight = false;

    // Internal state.
    Ref<GameObject> player;
    bool sheepDead = false;
    bool isSwimming = false;
    bool standUp = false;
    bool canStandUp = true;
    bool canOnFireDie = true;
    bool canStopFireSound = false;
    bool canPlaySwim = true;
    bool canStopSwim = false;
    bool canPlayLevitateSound = true;
    bool canPlayLevitateStopSound = true;
    bool canPlayEatFish = false;
    Quaternion sheepRot = Quaternion::identity();
    Vector3 sheepRootPos;

    platform::EventInstance SheepBaa;
    platform::EventInstance SheepStopBaa;
    platform::EventInstance SheepLevitate;
    platform::EventInstance SheepOnFire;
    platform::EventInstance SheepOffFire;
    platform::EventInstance SheepSwimStart;
    platform::EventInstance SheepSwimStop;
    platform::EventInstance SheepEatenFish;
    platform::EventInstance SheepOnFireDead;

    // Fades all nine sounds out.
    void StopSounds();

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
    Routine sheepStandupSequence();
    Routine fireDieSequence();

private:
    void WorldResetStep();
    void SetFireEmission(bool on);
    platform::Rigidbody& body();
    bool levitated();
    bool alive() const { return !sheepDead; }
    WorldReset reset_;
};
