#pragma once
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

// A gate driven by a pressure plate: toward its end marker while the plate is pressed, back to its start
// while it is released. Plain style moves straight with a counterweight, horizontal style straight
// without one, bridge style sideways along the world's x axis and only while the push gear sits in its
// slot. It plays an arrival one-shot at either end, once it has been more than 1 unit from both.
class door : public Behaviour {
public:
    Ref<GameObject> DoorMoving; // carries a sound source, stopped at either end
    Ref<GameObject> myButton;   // the plate
    Ref<GameObject> theDoor;
    Ref<GameObject> theWeight; // the counterweight of a plain-style gate
    Ref<GameObject> doorDown;  // marks the end position
    Ref<GameObject> missingGear;
    float doorSpeed = 2; // units per second
    bool isBridge = false;
    bool isHorizontal = false;
    bool upDoor = false;   // the counterweight goes down while the gate goes to its end
    bool downDoor = false; // ... or up
    bool canslam = true;
    bool canPlayOpenGate = true;
    bool canPlayCloseGate = true;
    bool movingUp = false;   // last direction: toward the start
    bool movingDown = false; // ... toward the end
    bool ismoving = false;   // at least 0.1 from both ends
    Vector3 doorStartPos;
    Vector3 doorEndPos;
    bool doorOpen = false;
    platform::EventInstance FdoorUp;
    platform::EventInstance FdoorDown;

    void OnStart() override;
    void OnUpdate() override;

private:
    bool pressed() const;
    void Weight(const Vector3& direction);
    void Slide(float dx);
};
