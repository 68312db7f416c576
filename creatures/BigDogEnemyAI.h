#pragma once
#include <string>

#include "platform/Prelude.h"

class CharacterMotor;
class PlayerMove;
class TriggerParent;

// The big dog's reduced copy of the chasing enemy: something else moves it, and it only brakes and turns
// on the shared motor. It never chases, attacks or bounces; of its tuning only the braking and turning
// values take effect.
class BigDogEnemyAI : public Behaviour {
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

    void OnCreated() override;
    void OnStep() override;
};
