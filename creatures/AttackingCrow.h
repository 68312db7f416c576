#pragma once
#include <string>
#include <vector>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Animator;
class Collider;
class Rigidbody;
} // namespace platform
class CharacterMotor;
class DealDamage;
class PlayerMove;
class TriggerParent;

// What both generations of the attacking crow share: the start-up, the steering toward the chase spot, the
// passes with the recovery after each, turning and creeping toward `playerSpot`, the carry, the braking
// and the bounce. Each generation adds its own blackout rules, shot and grab. Crows run their frame before
// the hero's life controller: a carried hero is put back at his respawn point in every blackout frame
// after the carry has moved him, never the other way round.
class AttackingCrow : public Behaviour {
public:
    float distance = 0;
    float acceleration = 35;
    float deceleration = 8;
    float speedLimit = 10;
    Vector3 bounceForce{0, 13, 0};
    std::string bounceSound;
    float pushForce = 10;
    float pushHeight = 7;
    int attackDmg = 1;
    bool chase = true;
    bool ignoreY = true;
    bool behindPlayer = false;
    float chaseStopDistance = 0.7f;
    Ref<GameObject> sightBounds;
    Ref<GameObject> attackBounds;
    Ref<GameObject> player;
    Ref<GameObject> chasespot;
    Ref<Transform> playerSpot;
    Ref<platform::Rigidbody> rb;
    Ref<TriggerParent> sightTrigger;
    Ref<TriggerParent> attackTrigger;
    Ref<PlayerMove> playerMove;
    Ref<CharacterMotor> characterMotor;
    Ref<DealDamage> dealDamage;
    bool Crowrotate = false;
    bool Stalk = false;
    Ref<platform::Animator> animator;
    Ref<platform::Animator> playerAnim;
    bool flyUp = false;
    Ref<GameObject> playerPos;
    Ref<GameObject> mainCam;
    std::vector<Ref<GameObject>> mesh;
    bool canPlayIdleSound = true;
    bool canPlayAttackSound = true;
    bool canPlayGrabSound = true;
    Ref<GameObject> gun;
    platform::EventInstance crowIdle;
    platform::EventInstance crowAttack;
    platform::EventInstance crowDeath;
    platform::EventInstance deathCrow;
    bool birdInChaseMode = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnStep() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void BouncedOn();

    Routine MissedPlayer();

protected:
    // The generation's rules at the top of the frame (blackout and the like); false ends the frame.
    virtual bool FrameStart() = 0;
    // In chase mode, just before the steering.
    virtual void BeforeSteering() {}
    // In chase mode, between the damage and the pass tests.
    virtual void AfterDamage() {}
    virtual bool Carrying() const = 0;
    virtual void Shot() = 0;
    void Carry();
    // The grab's two last steps: the crow lets the hero fall to his death, then, once he is back at his
    // respawn point, hides and can be touched again.
    void DropCaughtHero();
    void EndGrab();
    // The world reset's end in both generations: the crow shown again, the hero free and touchable.
    void ShowAndFreeTheHero();
    WorldReset reset_;
};
