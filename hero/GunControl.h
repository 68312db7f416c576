#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// The gun on "SHOOT". A placeholder: fields only; no behaviour yet (pressTrigger does nothing).
class GunControl : public Behaviour {
public:
    bool canshoot = true;
    bool triggerPressed = false;
    bool disablePointers = false;
    bool overrideNoOneCanSee = false;
    bool faceMouse = false;
    bool useMouse = false;
    float liftPosDist = 0;
    Ref<GameObject> player;
    Ref<GameObject> grabBox;
    Ref<Transform> liftPos;
    Ref<Transform> centerObject;
    Ref<Transform> shootTrail;
    Ref<Transform> lookTarget;
    Ref<Transform> cube;
    Ref<GameObject> bulletMain;
    Ref<platform::Animator> animator;
    Ref<GameObject> laser;

    void pressTrigger() {}
};
