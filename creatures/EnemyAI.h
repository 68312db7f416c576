#pragma once
#include <string>

#include "platform/Prelude.h"

class CharacterMotor;
class DealDamage;
class PlayerMove;
class TriggerParent;

// The set-up the chasing enemy, the big dog and the crow share: the tag "Enemy" and the two probes, each
// repaired or reported (a missing attack probe only if `reportNoAttack`).
void KitEnemySetUp(GameObject& self, const Ref<GameObject>& sightBounds, Ref<TriggerParent>& sightTrigger,
                   const Ref<GameObject>& attackBounds, Ref<TriggerParent>& attackTrigger,
                   bool reportNoAttack = true);

// The hero landing on an enemy: its sound, and a bounce higher for every enemy bounce the hero allows.
void KitEnemyBouncedOn(GameObject& self, Ref<PlayerMove>& playerMove, const std::string& bounceSound,
                       const Vector3& bounceForce);

// A chasing kit enemy: it runs toward whatever its sight probe holds and hits whatever enters its attack
// probe, pushing itself in the frame and braking and turning in the physics step on the shared motor. It
// keeps its state across the hero's respawn.
class EnemyAI : public Behaviour {
public:
    float acceleration = 35;
    float deceleration = 8;
    float rotateSpeed = 0.7f;
    float speedLimit = 10;
    Vector3 bounceForce{0, 13, 0};
    std::string bounceSound; // clip
    float pushForce = 10;
    float pushHeight = 7;
    int attackDmg = 1;
    bool chase = true;
    bool ignoreY = true;
    float chaseStopDistance = 0.7f;
    Ref<GameObject> sightBounds;
    Ref<GameObject> attackBounds;
    Ref<GameObject> player;
    Ref<TriggerParent> sightTrigger;
    Ref<TriggerParent> attackTrigger;
    Ref<PlayerMove> playerMove;
    Ref<CharacterMotor> characterMotor;
    Ref<DealDamage> dealDamage;

    void OnCreated() override;
    void OnUpdate() override;
    void OnStep() override;
    // Bounces the hero off the enemy, 1.5 higher per counted bounce of his.
    void BouncedOn();
};
