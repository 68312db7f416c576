#pragma once
#include <string>

#include "platform/Prelude.h"

// A chasing kit enemy. A placeholder: fields only, and at its start the tag "Enemy", which the dog's hit
// zone reacts to; it neither chases nor attacks yet.
class EnemyAI : public Behaviour {
public:
    float acceleration = 35;
    float deceleration = 8;
    float rotateSpeed = 0.7f;
    float speedLimit = 10;
    Vector3 bounceForce{0, 13, 0};
    std::string bounceSound;
    float pushForce = 10;
    float pushHeight = 7;
    int attackDmg = 1;
    bool chase = true;
    bool ignoreY = true;
    float chaseStopDistance = 0.7f;
    Ref<GameObject> sightBounds;
    Ref<GameObject> attackBounds;
    Ref<GameObject> player;

    void OnStart() override;
};
