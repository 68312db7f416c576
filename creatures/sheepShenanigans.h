#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class Collider;
}

// The puzzle sheep. A placeholder: the fields that fire, water and spike beds read and write, and of its
// behaviour only what the fire needs: a fire pit lights it, staying in water puts it out.
class sheepShenanigans : public Behaviour {
public:
    Ref<platform::Animator> animator;
    Ref<GameObject> sheepRoot;
    Ref<GameObject> innerCore;
    Ref<GameObject> outerCore;
    Ref<GameObject> smoke;
    bool caveSheep = false;
    Ref<GameObject> lightOne;
    Ref<GameObject> lightTwo;
    Ref<GameObject> lightSource;
    bool fireSheep = false;
    Ref<GameObject> fireCollider;
    bool isFishSheep = false;
    Ref<GameObject> inwaterCollider;
    Ref<GameObject> splash;
    bool isWolfSheep = false;
    Ref<GameObject> wolfCollider;
    bool springBack = false;
    bool onFire = false;
    bool inWater = false;
    bool sheepImpaled = false;

    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;
};
