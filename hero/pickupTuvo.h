#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class Collider;
}

// The dog in the bag, on "Player": the dog button ("Tuvodrop") picks the dog up and sets it down within
// `grabdistance`; a picked-up dog is carried kinematically to the hand and, once its state machine has
// spun it into "IdleInBag", sits at the bag anchor with its hips shrunk. It also shows the bag meshes,
// plays the pick-up and drop sounds, runs the first meeting ("meettuvo") and obeys the command flags
// that sequences, creatures and hazards raise.
class pickupTuvo : public Behaviour {
public:
    bool grabbed = false;  // the dog is in the bag, or on its way there
    bool haveTuvo = false; // the dog is the hero's
    float grabdistance = 0;
    // Commands, obeyed in every frame while set.
    bool forceDropTuvo = false;
    bool forcePickupTuvo = false;
    bool forceBagEmpty = false;
    bool forceBagFull = false;
    bool disablePlayer = false; // holds the three input locks (first meeting)
    float grabDamping = 0;      // follow rate of the carried dog
    Quaternion tuvoRot;
    bool canPlayTuvoPickup = false;
    bool canPlayTuvoDrop = false;
    // Set beside the first meeting's achievement unlock, for the desktop achievements.
    bool tuvoAchiev = false;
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

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;
    Routine meettuvo();

private:
    void Drop();
    void PickUp();
    void TuvoFollow();
    void ShowBag(bool full);
    WorldReset reset_;
};
