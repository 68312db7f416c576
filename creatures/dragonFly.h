#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

// A hovering dragonfly that the hero can levitate. It drifts toward an invisible pointer that jumps to a
// random spot around its holder every 2 s, and swaps its two wing models every 0.01 s. While held, the
// holder rides with it, so a released fly wanders around where it was let go. The pond's fish move it,
// its pointer and the holder back to their start positions when they eat it.
class dragonFly : public Behaviour {
public:
    Ref<GameObject> myPointer;     // moved in its parent's (the holder's) local space
    Ref<GameObject> pointerHolder; // the pointer's parent
    float flyDistance = 5;         // the pointer's range: ±3 × this across, ± this up and down
    float flySpeed = 5;            // easing factor of the drift
    bool caught = false;           // neither drifting nor moving the holder
    Ref<GameObject> dfOne, dfTwo;  // the wing models, shown in turn
    Vector3 startPos;
    Vector3 startPosPointer;
    Vector3 startPosPHolder;
    Vector3 flytoPos; // the pointer's world position as last sampled
    Ref<GameObject> player;
    bool canStartCoroutine = true;
    bool initialStartup = true;
    bool canFlap = true;

    void OnCreated() override;
    void OnUpdate() override;
    Routine MovePointer();
    Routine wingFlap();

private:
    bool levitated();
    WorldReset reset_;
};
