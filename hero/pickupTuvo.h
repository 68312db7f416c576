#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// The dog in the bag. For now it only holds its fields; its carrying behaviour is grown by a later
// change.
class pickupTuvo : public Behaviour {
public:
    bool grabbed = false;
    bool haveTuvo = false;
    float grabdistance = 0;
    bool forceDropTuvo = false;
    bool forcePickupTuvo = false;
    bool forceBagEmpty = false;
    bool forceBagFull = false;
    bool disablePlayer = false;
    float grabDamping = 0;
    Quaternion tuvoRot;
    bool canPlayTuvoPickup = false;
    bool canPlayTuvoDrop = false;
    Ref<GameObject> tuvo;
    Ref<GameObject> tuvoPosHand;
    Ref<GameObject> tuvoPos;
    Ref<GameObject> tuvoHips;
    Ref<platform::Animator> tuvoAnimator;
    Ref<platform::Animator> animator;
    Ref<GameObject> bagFull;
    Ref<GameObject> bagEmpty;
    Ref<GameObject> pickuptheTuvo;
    Ref<GameObject> mainCamera;
};
