#pragma once
#include "platform/Prelude.h"

// The hero's lift-and-throw carrier. A placeholder: fields only; no behaviour yet.
class Throwing : public Behaviour {
public:
    Vector3 throwForce{0, 5, 7};
    Vector3 dropForce;
    float checkRadius = 0.5f;
    float weightChange = 0.01f;
    float pullDamping = 0;
    int armsAnimationLayer = 0;
    Ref<GameObject> grabBox;
    Ref<GameObject> liftPos;
    Ref<GameObject> heldObj;
    Vector3 holdPos;
    float timeOfPickup = 0;
    float timeOfThrow = 0;
    float defRotateSpeed = 0;

    // Throws what is held; does nothing yet.
    void ThrowPickup() {}
};
