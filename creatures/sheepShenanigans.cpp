#include "creatures/sheepShenanigans.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(sheepShenanigans, platform::Behaviour,
                  FIELDS(animator, sheepRoot, innerCore, outerCore, smoke, caveSheep, lightOne, lightTwo,
                         lightSource, fireSheep, fireCollider, isFishSheep, inwaterCollider, splash,
                         isWolfSheep, wolfCollider, springBack, onFire, inWater, sheepImpaled),
                  PLACEHOLDER())

void sheepShenanigans::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("firePit")) onFire = true;
}

void sheepShenanigans::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Water")) onFire = false;
}
