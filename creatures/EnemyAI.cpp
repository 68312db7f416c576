#include "creatures/EnemyAI.h"

PLATFORM_REGISTER(EnemyAI, platform::Behaviour,
                  FIELDS(acceleration, deceleration, rotateSpeed, speedLimit, bounceForce, bounceSound,
                         pushForce, pushHeight, attackDmg, chase, ignoreY, chaseStopDistance, sightBounds,
                         attackBounds, player),
                  PLACEHOLDER())

void EnemyAI::OnStart() {
    gameObject().tag = "Enemy";
}
