#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// Drives the right-hand and look-at goals of its object's animator in the inverse-kinematics pass.
class IKControlCorvel : public Behaviour {
public:
    Ref<platform::Animator> animator; // found at creation on its own object
    bool ikActive = false;
    Ref<Transform> rightHandObj;
    Ref<Transform> lookObj;

    void OnCreated() override;
    void OnIKPass(int layer) override;
};
