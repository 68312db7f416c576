#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// The levitation controller on "grabBox". A placeholder: fields only, read back by its queries, and the
// grab operations' own flags; no per-frame behaviour yet.
class GrabPickups : public Behaviour {
public:
    Ref<GameObject> liftpos;
    Ref<Transform> centerObject;
    Ref<Transform> liftCenter;
    Ref<Transform> Weapon;
    Ref<Transform> Target;
    int LevitLayerMask = 0;
    Ref<GameObject> energy;
    Ref<platform::Animator> animator;
    Ref<Transform> theCursor;
    Ref<GameObject> shooter;
    Ref<GameObject> shootgraphic1;
    Ref<GameObject> shootgraphic2;
    Ref<GameObject> tuvoelectricity;
    Ref<GameObject> switcheffect;
    Ref<GameObject> TuvoBtn;
    Ref<GameObject> ZapBtn;
    Ref<GameObject> GrabBtn;
    Ref<GameObject> TriggerBtn;

    float TargetSlow = 0.1f;
    float CursorTraversalTime = 2;
    float CursorSpeed = 2000;
    float speedAdjustment = 0;
    bool canZap = true;

    bool grabPressed = false;
    bool canshoot = false;
    bool shootEnergy = false;
    bool isRaycastLifting = false;
    bool grabbing = false;
    bool _forcedOff = false;
    Ref<GameObject> pickupObj;
    Ref<GameObject> targetObj;
    bool isBigBox = false;
    bool isLifting = false;
    bool useMouse = false;
    bool switchOnCursor = false;
    bool canPlayLevSound = false;
    bool canPlayEndLevSound = false;
    bool canPlayTargetSound = false;

    bool getGrab() const { return grabPressed; }
    bool checkShootEnergy() const { return shootEnergy; }
    void setShootEnergy(bool state) { (void)state; }

    // What the on-screen aiming stick calls. Only their own flags so far: a press waits in `grabPressed`
    // for the controller's frame, and a drop ends `grabbing`.
    bool getGrabbing() const { return grabbing; }
    bool getForced() const { return _forcedOff; }
    void resetForced() { _forcedOff = false; }
    void pressGrab();
    // A forced drop while the aiming stick is held leaves the mark that its next release only clears.
    void turnOffGrab(bool forced);
    void switchButtons() {}
};
