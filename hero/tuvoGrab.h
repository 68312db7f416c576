#pragma once
#include "platform/Prelude.h"

// The older dog carrier. For now it only holds its fields; climbing into the bag is grown by a later
// change.
class tuvoGrab : public Behaviour {
public:
    Ref<GameObject> tuvo;
    Ref<GameObject> tuvoPos;
    Ref<GameObject> tuvoPosHand;
    Ref<GameObject> pickupTuvo;
    float grabdistance = 0;
    float grabSpeed = 1;
    float JumpOutDistance = 1;
    float JumpOutDownSpeed = 1;
    float timer = 2.5f;
    bool grabbed = false;
    bool tuvoisgrabbed = false;
    bool isInBag = false;
    bool jumpOut = false;
    bool goingDown = false;
    bool jumped_out = false;
    bool grabbedInit = false;
    float init_dist = 0;
    float grabDamping = 0;
};
