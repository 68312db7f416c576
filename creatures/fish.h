#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"

class GrabPickups;

// A predatory pond fish. The main fish swims idly toward a wandering target, stalks and jumps for the
// dragonfly or a sheep held over the water, catches a sheep out of the water, eats one in it and hangs on
// a rope swing it comes near. A support fish bites a swimming sheep at its bite point and drags it down.
// A first support fish takes over as the main fish 2 s after its main fish hangs. Everything returns to
// its start in the respawn blackout.
class fish : public Behaviour {
public:
    // Roles and references, set in the scene.
    bool mainFish = false;
    bool fishOne = false;
    bool fishTwo = false;
    bool goAfterSheep = false;
    bool seconBiter = false; // hangs on a swing only if firstFish has not taken it
    Ref<GameObject> firstFish;
    Ref<GameObject> myMainFish; // a first support fish's main fish
    Ref<GameObject> mypond;
    Ref<GameObject> myWater;
    Ref<GameObject> swimTowards; // the idle target, moved along its parent's x axis
    float pondSize = 10;         // half width of the idle range
    float fishSpeed = 2;         // idle easing factor; recomputed while the target is far
    float fishStartTimer = 0;    // game time at which the idle swim may begin
    Ref<platform::Animator> fishAnim;
    Ref<platform::Animator> rootAnim;
    Ref<GameObject> fishRig;
    Quaternion jumpRot = Quaternion::identity();
    Quaternion eatSheepRot = Quaternion::identity();
    float jumpHeightWait = 0.25f; // the rise of a dragonfly jump, seconds
    Ref<GameObject> fishGrabOne;
    Ref<GameObject> fishGrabTwo;
    float supportGrabDelay = 0;
    Ref<GameObject> dragonFly;
    Ref<GameObject> mySwingOne;
    Ref<GameObject> mySwingTwo;
    Ref<GameObject> fishSwingGrabOne;
    Ref<GameObject> fishSwingGrabTwo;
    Ref<GameObject> grabBox;
    Ref<GameObject> fishGrabPlayer;
    Ref<GameObject> playerHip;

    // Handed over by the pond.
    Ref<GameObject> mySheep;
    Ref<platform::Animator> sheepAnim;
    Ref<GameObject> sheepRoot;

    bool grabSheep = false;
    bool eatSheep = false;
    bool supportEat = false;
    bool dragSheepDown = false;
    bool fishCaughtSwing = false;
    float localVel = 0;
    float fishAnimSpeed = 0;
    bool Idle = false;
    bool startFish = true;
    Vector3 startPos;
    Vector3 previous;
    bool canfollowSheep = false;
    bool stalkSheep = false;
    bool jump = false;
    bool fall = false;
    bool supportCanEat = true;
    bool canDragSheepDepth = true;
    bool canfollowDF = true;
    bool loopDFSequence = true;
    bool stalkDF = false;
    bool canCatchFly = true;
    bool canPlaySwingGrab = true;
    bool grabSwingOne = false;
    bool grabSwingTwo = false;
    bool switcharoo = false;
    bool canAttackPlayer = true;
    bool canStalkPlayer = true;
    bool stalkPlayer = false;
    bool grabPlayer = false;
    Ref<GameObject> player;
    Ref<GrabPickups> grabScript;
    platform::EventInstance grabRopeSound;

    void OnCreated() override;
    void OnUpdate() override;
    Routine dragonFlySequence();
    Routine sheepSequence();
    Routine supportDelaySequence();
    Routine dragSheepDepths();
    Routine attackPlayer();
    Routine SwitchFish();

private:
    void WorldResetStep();
    void SwingsAndFly();
    void Hang();
    void FlyReturn();
    void EndLevitation(GrabPickups& grab);
    void SupportBite();
    void SheepCatchAndMeal();
    void TurnToward(const Vector3& point, float rate);
    void NewTarget();
    class pond& thePond();
    WorldReset reset_;
};
