#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// The older dog carrier on the hero, on device input: on "Tuvodrop" the dog climbs into the bag (straight
// or up and over) and, on the next press, jumps out and lands beside the hero.
class tuvoGrab : public Behaviour {
public:
    Ref<GameObject> tuvo;
    Ref<GameObject> tuvoPos; // the bag anchor
    Ref<GameObject> tuvoPosHand;
    Ref<GameObject> pickupTuvo; // the object "pickupTuvo", whose sound source plays on each press
    float grabdistance = 0;
    float grabSpeed = 1;
    float JumpOutDistance = 1;
    float JumpOutDownSpeed = 1;
    float timer = 2.5f; // no step uses it
    bool StraightJmp = false;
    Ref<GameObject> Bag_static;
    Ref<GameObject> Bag_moving;
    bool grabbed = false;
    bool tuvoisgrabbed = false;
    bool isInBag = false;
    bool jumpOut = false;
    bool goingDown = false;
    bool jumped_out = false;
    bool grabbedInit = false;
    float init_dist = 0;
    float grabDamping = 0;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;

private:
    void TuvoFollow();
    void TuvoJumpOut();
    // The kinematic glide toward `to` by `factor` x frame time, taking the bag anchor's rotation.
    void Glide(const Vector3& to, float factor);
    Quaternion startRotation_;
};
