#pragma once
#include <string>

#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class Collider;
class FixedJoint;
} // namespace platform

// The hero's older lift-and-throw carrier, on the device buttons: "Grab" lifts a "Pickup" offered by his
// trigger volumes to the lift point on a fixed joint (its mass scaled by `weightChange` while held) or
// drags a "Pushable" on one while "Grab" is held; "Grab" or "Tuvodrop" drops and "Shoot" throws what is
// held.
class Throwing : public Behaviour {
public:
    Vector3 throwForce{0, 5, 7};
    Vector3 dropForce;
    float checkRadius = 0.5f;
    // Factor on the held object's mass while held; 0 or less is refused (the mass is kept).
    float weightChange = 0.01f;
    float pullDamping = 0;
    std::string pickUpSound, throwSound; // clips
    Ref<platform::Animator> animator;
    int armsAnimationLayer = 0;
    Ref<GameObject> grabBox;
    Ref<GameObject> liftPos;
    Ref<GameObject> heldObj;
    Ref<platform::FixedJoint> joint;
    Vector3 holdPos;
    float timeOfPickup = 0;
    float timeOfThrow = 0;
    float defRotateSpeed = 0;
    int objectDefInterpolation = 0;

    // Throws the held object; something must be held.
    void ThrowPickup();
    void DropPickup();
    void DropPushable();
    void LiftPickup(platform::Collider& other);
    void GrabPushable(platform::Collider& other);
    void AddJoint();

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;

private:
    void Release(const Vector3& velocityChange);
    // A fixed joint from the held object to the hero's body.
    void Attach();
    void PlayClip(const std::string& clip);
    float heldMass_ = 1; // the held object's mass before the lift, put back when it goes
};
