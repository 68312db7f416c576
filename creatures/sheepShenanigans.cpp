#include "creatures/sheepShenanigans.h"

PLATFORM_REGISTER(sheepShenanigans, platform::Behaviour,
                  FIELDS(animator, sheepRoot, innerCore, outerCore, smoke, caveSheep, lightOne, lightTwo,
                         lightSource, fireSheep, fireCollider, isFishSheep, inwaterCollider, splash,
                         isWolfSheep, wolfCollider, springBack, onFire, inWater, sheepImpaled),
                  PLACEHOLDER())
