#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// The puzzle sheep. For now it only holds its fields, which fire, water and spike beds read and write;
// its behaviour is grown by a later change.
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
};
