#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

// The drawbridge: its deck lowers toward the end marker while the plate is pressed and the push gear sits
// in its slot, turning three gears; it stops where it is when the plate is released and never rises again.
class bridge : public Behaviour {
public:
    bool closed = false; // the deck is within 0.2 of its end marker
    Ref<GameObject> myButton;
    Ref<GameObject> theDoor; // the deck
    Ref<GameObject> doorDown;
    Ref<GameObject> missingGear;
    float doorSpeed = 2;
    bool bridgeInPlace = false; // latched when the deck arrives with the plate pressed; never cleared
    bool movingUp = false;      // never set: the deck has no way back
    bool movingDown = false;
    bool ismoving = false;
    Ref<GameObject> myGearOne;
    Ref<GameObject> myGearTwo;
    Ref<GameObject> myGearThree;
    Vector3 doorStartPos;
    Vector3 doorEndPos;
    bool canPlayBridgeSound = true;
    bool canPlayBridgeStopSound = true;
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;

private:
    WorldReset reset_;
};
