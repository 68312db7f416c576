/*
 * Finds the hero and the motor when created, then in each step first brakes and afterwards turns
 * the dog through the CharacterMotor.
 */
#include "creatures/BigDogEnemyAI.h"

#include "creatures/EnemyAI.h"
#include "hero/CharacterMotor.h"
#include "hero/PlayerMove.h"
#include "world/TriggerParent.h"

PLATFORM_REGISTER(BigDogEnemyAI, platform::Behaviour,
                  FIELDS(acceleration, deceleration, rotateSpeed, speedLimit, bounceForce, bounceSound,
                         pushForce, pushHeight, attackDmg, chase, ignoreY, chaseStopDistance, sightBounds,
                         attackBounds, player, sightTrigger, attackTrigger, playerMove, characterMotor))

void BigDogEnemyAI::OnCreated() {
    player = GameObject::FindWithTag("Player");
    characterMotor = gameObject().GetComponent<CharacterMotor>();
    KitEnemySetUp(gameObject(), sightBounds, sightTrigger, attackBounds, attackTrigger);
}

void BigDogEnemyAI::OnStep() {
    // Both calls get the same ignoreY, so braking and turning agree on whether height counts.
    characterMotor->ManageSpeed(deceleration, speedLimit, ignoreY);
    characterMotor->RotateToVelocity(rotateSpeed, ignoreY);
}
