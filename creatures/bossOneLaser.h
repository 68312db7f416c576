#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// The first boss's laser sweep: the eye smokes while a laser state runs, and the beam's kill zone and its
// smoke are live while the sweep's marker is less than 5 above this object. Between sweeps both keep
// what the last laser frame decided.
class bossOneLaser : public Behaviour {
public:
    Ref<GameObject> smokeyEye;
    Ref<GameObject> laserSmoke;
    Ref<GameObject> laserMarker;
    Ref<platform::Animator> animator;
    Ref<GameObject> laserKill;

    void OnStart() override;
    void OnUpdate() override;
};
