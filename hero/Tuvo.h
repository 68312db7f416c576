#pragma once
#include <string>

#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class Collider;
class FixedJoint;
} // namespace platform

// The older dog carrier on the hero, on device input: the dog is lifted onto a fixed joint at the hold
// point "tuvoPos" and thrown (while running) or dropped again.
class Tuvo : public Behaviour {
public:
    Vector3 throwForceTuvo{0, 5, 7};
    Vector3 dropForceTuvo;
    float rotateToBlockSpeed = 3;
    float checkRadius = 0.5f;
    // Not applied to the joint.
    float holdingBreakForce = 45;
    float holdingBreakTorque = 45;
    float gap = 0.5f;       // not used
    Ref<Transform> tuvoPos; // the hold point; found by name while missing
    Ref<GameObject> player;
    Ref<platform::Animator> animator;
    int armsAnimationLayer = 0;
    std::string pickUpSound; // clips for the hero's own sound source
    std::string throwSound;
    bool tuvomotion = false;    // the hero is running
    bool forcepicktuvo = false; // set in a forced pick-up zone
    Ref<GameObject> heldObj;
    Ref<platform::FixedJoint> joint;
    float timeOfPickup = 0;
    float timeOfThrow = 0;
    int objectDefInterpolation = 0;

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;

private:
    void LiftPickup(platform::Collider& other);
    void Release(const Vector3& velocityChange);
    void PlayClip(const std::string& clip);
};
