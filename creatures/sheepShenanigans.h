#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// The puzzle sheep. A placeholder: fields only, which fire, water and spike beds read and write; no
// behaviour of its own yet.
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
