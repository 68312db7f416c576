/*
 * Drives one pond fish through flags that OnUpdate reads from top to bottom each frame, while
 * timed routines flip them across frames. The pond's sight flags start the dragonfly and sheep
 * sequences, which step through stalk, jump, fall and idle; OnUpdate turns these flags into
 * movement and animation. A main fish also claims swings, bites the fly and catches the sheep. A
 * support fish joins in on a sheep in the water, and as fishOne takes over as main once its own
 * main fish hangs on a swing.
 */
#include "creatures/fish.h"

#include <algorithm>

#include "creatures/dragonFly.h"
#include "creatures/fishSwing.h"
#include "creatures/pond.h"
#include "creatures/sheepShenanigans.h"
#include "hero/GrabPickups.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "world/WaterInteract.h"

PLATFORM_REGISTER(fish, platform::Behaviour,
                  FIELDS(mainFish, fishOne, fishTwo, goAfterSheep, seconBiter, firstFish, myMainFish, mypond,
                         myWater, swimTowards, pondSize, fishSpeed, fishStartTimer, fishAnim, rootAnim,
                         fishRig, jumpRot, eatSheepRot, jumpHeightWait, fishGrabOne, fishGrabTwo,
                         supportGrabDelay, dragonFly, mySwingOne, mySwingTwo, fishSwingGrabOne,
                         fishSwingGrabTwo, grabBox, fishGrabPlayer, playerHip, mySheep, sheepAnim, sheepRoot,
                         grabSheep, eatSheep, supportEat, dragSheepDown, fishCaughtSwing, localVel,
                         fishAnimSpeed, Idle, startFish, startPos, previous, canfollowSheep, stalkSheep, jump,
                         fall, supportCanEat, canDragSheepDepth, canfollowDF, loopDFSequence, stalkDF,
                         canCatchFly, canPlaySwingGrab, grabSwingOne, grabSwingTwo, switcharoo,
                         canAttackPlayer, canStalkPlayer, stalkPlayer, grabPlayer, player, grabScript),
                  ROUTINES(dragonFlySequence, sheepSequence, supportDelaySequence, dragSheepDepths,
                           attackPlayer, SwitchFish))

namespace {

constexpr auto kFade = platform::StopMode::AllowFadeOut;

// Gives the share of the remaining distance to cover this frame: k 2 at 60 frames a second gives
// 1/30. The cap stops overshoot: k 10 in a 0.2 s frame would give 2 and becomes 1, which lands on
// the target.
float Share(float k) {
    return std::min(1.f, k * Time::deltaTime());
}

void EaseTo(Transform& t, const Vector3& target, float k) {
    t.SetPosition(Vector3::Lerp(t.position(), target, Share(k)));
}

// Leaves height and depth alone, so a stalking fish lines up sideways without rising toward its
// prey.
void EaseX(Transform& t, float x, float k) {
    Vector3 p = t.position();
    p.x += (x - p.x) * Share(k);
    t.SetPosition(p);
}

void OneShot(const char* path, const Vector3& at) {
    platform::AudioSystem::Get().PlayOneShot(path, at);
}

} // namespace

pond& fish::thePond() {
    return mypond->Need<pond>();
}

void fish::OnCreated() {
    grabRopeSound =
        platform::AudioSystem::Get().CreateInstance("event:/Environment/ENV_Fish_Grab_Rope", this);
    player = GameObject::Find("Player");
    GameObject* box = GameObject::Find("grabBox");
    grabScript = box ? box->GetComponent<GrabPickups>() : nullptr;
    reset_.Find();
    startPos = transform().position();
    // Starts the speed measurement at the fish's own place, so the first idle frame does not
    // measure a leap from the origin.
    previous = startPos;
    NewTarget();
}

void fish::NewTarget() {
    // Only the sideways place is random; the target stays on its parent's own height and depth.
    swimTowards->transform().SetLocalPosition(Vector3(Random::Range(-pondSize, pondSize), 0, 0));
}

void fish::TurnToward(const Vector3& point, float rate) {
    const Vector3 to = point - transform().position();
    // The squared length is under 1e-12 when the point is within a millionth of a unit, too close
    // to give a direction, so the heading stays.
    if (to.sqrMagnitude() < 1e-12f) return;
    const Vector3 forward =
        Vector3::RotateTowards(transform().forward(), to.normalized(), rate * Time::deltaTime(), 0);
    // Looking straight up or down has no heading with the world's up: keep the present one.
    if (Vector3::Cross(forward, Vector3::up()).sqrMagnitude() < 1e-12f) return;
    transform().SetRotation(Quaternion::LookRotation(forward, Vector3::up()));
}

void fish::OnUpdate() {
    // 1. The rope sound follows the fish; the world reset.
    grabRopeSound.Set3DPosition(transform().position());
    // Runs before the numbered steps below, so they already work with the cleared flags in this
    // frame.
    if (reset_.noOneCanSee()) WorldResetStep();
    pond& p = thePond();

    // 2. Height hold.
    if (Idle && !grabSheep && !eatSheep) {
        // Jump and fall move the fish by speed and time: the sheep sequence rises 80 * 0.25 = 20
        // and sinks 40 * 0.5 = 20. Waits end on frame boundaries, so the two rarely cancel
        // exactly, and the start height is restored here.
        Vector3 at = transform().position();
        at.y = startPos.y;
        transform().SetPosition(at);
    }

    // 3. Hand-over: started again in every such frame; the copies all do the same.
    if (fishOne && myMainFish && myMainFish->Need<fish>().fishCaughtSwing) {
        StartRoutine("SwitchFish");
        // Tells WorldResetStep that the role was taken over and has to be given back. The test
        // above fails once SwitchFish has cleared fishOne.
        switcharoo = true;
    }

    // 4. Waiting time.
    if (startFish && Time::time() > fishStartTimer) {
        // The timer is compared with the running game clock, so once that time has passed, a
        // startFish set again by the reset clears at its next test.
        startFish = false;
        Idle = true;
    }

    // 5. The dragonfly in sight.
    if (p.dragonFlyInSight && canfollowDF) {
        canfollowDF = false;
        StartRoutine("dragonFlySequence");
        loopDFSequence = true;
    }
    // Gives up only during the stalk. Stopping the sequence in mid-jump or mid-fall would leave
    // jump or fall set, since the sequence itself clears them.
    if (!p.dragonFlyInSight && stalkDF && !jump && !fall && !fishCaughtSwing) {
        loopDFSequence = false;
        stalkDF = false;
        canfollowDF = true;
        Idle = true;
        StopRoutine("dragonFlySequence");
    }

    // 6. Swings and the dragonfly.
    if (mainFish) SwingsAndFly();

    // 7. Dragonfly stalk.
    if (mainFish && stalkDF) {
        // Keeps the idle swim in step 12 from pulling the fish back to its wander target in the
        // same frame.
        Idle = false;
        const Vector3 fly = dragonFly->transform().position();
        EaseX(transform(), fly.x, 2);
        TurnToward(fly, 2);
    }

    // 8. The hero in the water. Nothing but the flags comes of it: the fish go for the sheep and the fly.
    if (myWater->Need<WaterInteract>().playerEnteredWater && canAttackPlayer) {
        canAttackPlayer = false;
        stalkPlayer = false;
        Idle = false;
        StartRoutine("attackPlayer");
    }
    if (!p.corvelInSight) grabPlayer = false;

    // 9. Drag latch.
    if (canDragSheepDepth && supportEat) {
        // supportEat comes from supportDelaySequence, so the sinking begins about 6 s after the
        // support bite does.
        canDragSheepDepth = false;
        StartRoutine("dragSheepDepths");
    }

    // 10. Dragging.
    if (dragSheepDown) {
        // Sinks 5 units a second for each fish that has this flag, so two sharing one sheep take
        // it down at 10. A kinematic body ignores gravity while it is moved by hand.
        mySheep->transform().Translate(Vector3(0, -5 * Time::deltaTime(), 0), Space::World);
        mySheep->Need<platform::Rigidbody>().isKinematic = true;
        mySheep->Need<platform::CapsuleCollider>().SetEnabled(false);
    }

    // 11. Wander target.
    const float toTarget = Vector3::Distance(transform().position(), swimTowards->transform().position());
    // Easing closes the gap ever more slowly, so within 0.1 counts as arrived.
    if (toTarget < 0.1f) NewTarget();
    // Makes the eased swim run at a steady 5 units a second when far away: at distance 20 the
    // factor is 0.25, and 20 * 0.25 * dt is 5 * dt. Within 5 the last factor stays, so the fish
    // slows down as it arrives.
    if (toTarget > 5) fishSpeed = 5 / toTarget;

    // 12. Idle swim.
    if (Idle && !grabSheep && !eatSheep) {
        // Undoes the tilt that a jump or a hang gave the rig.
        fishRig->transform().SetRotation(Quaternion::identity());
        const Vector3 target = swimTowards->transform().position();
        EaseTo(transform(), target, fishSpeed);
        TurnToward(target, 15);
        const float dt = Time::deltaTime();
        // A frame of zero length, as at time scale 0, would otherwise divide by zero.
        localVel = dt > 0 ? Vector3::Distance(transform().position(), previous) / dt : 0;
        previous = transform().position();
        // Maps swimming speed to animation speed: at rest 10/20 gives 0.5, at 5 units a second
        // 15/20 gives 0.75.
        fishAnimSpeed = (localVel + 10) / 20;
        fishAnim->speed = fishAnimSpeed;
    }

    // 13. Support bite; a support fish's frame ends here.
    if (!mainFish) {
        SupportBite();
        return;
    }

    // 14. The sheep in and out of sight.
    if (!p.sheepInSight && !p.corvelInSight && !jump && !fall && !fishCaughtSwing) {
        // Also reopens canfollowSheep, which the reset leaves closed. When a dragonfly is being
        // stalked, the Idle set here holds the height in step 2 of the next frame, and step 7
        // clears it again before the idle swim.
        Idle = true;
        canfollowSheep = true;
        StopRoutine("sheepSequence");
        stalkSheep = false;
    }
    if (p.sheepInSight && canfollowSheep) {
        Idle = false;
        StartRoutine("sheepSequence");
    }

    // 15. Sheep stalk.
    if (stalkSheep && !grabSheep && !eatSheep) {
        const Vector3 sheep = mySheep->transform().position();
        EaseX(transform(), sheep.x, 2);
        TurnToward(sheep, 2);
    }

    // 16. Jump and fall.
    if (jump) {
        Idle = false;
        fishAnim->speed = 1.7f;
        fishAnim->SetBool("JumpNBite", true);
        // World space, since the fish's own up may be tilted by TurnToward.
        transform().Translate(Vector3::up() * (80 * Time::deltaTime()), Space::World);
        fishRig->transform().SetRotation(jumpRot);
    }
    if (fall) {
        Idle = false;
        fishAnim->SetBool("JumpNBite", false);
        transform().Translate(Vector3::down() * (40 * Time::deltaTime()), Space::World);
    }

    // 17. Sheep catch and meal.
    if (goAfterSheep) SheepCatchAndMeal();
}

// Uses two radii per swing. Within 2 the fish claims a free swing through wasGrabbed, which the
// swing itself holds so that a second fish cannot claim it, and is then snapped to the grab point
// every frame. Within 1 it goes over to hanging.
void fish::SwingsAndFly() {
    const float d1 = Vector3::Distance(transform().position(), fishSwingGrabOne->transform().position());
    const float d2 = Vector3::Distance(transform().position(), fishSwingGrabTwo->transform().position());
    auto& swingOne = mySwingOne->Need<fishSwing>();
    auto& swingTwo = mySwingTwo->Need<fishSwing>();
    if (d1 < 2 && !swingOne.wasGrabbed) {
        swingOne.wasGrabbed = true;
        swingOne.moveDown = true;
        grabSwingOne = true;
    }
    if (d2 < 2 && !swingTwo.wasGrabbed) {
        swingTwo.wasGrabbed = true;
        swingTwo.moveDown = true;
        grabSwingTwo = true;
    }
    // A second biter does not hang on a swing its first fish holds; without seconBiter, first is
    // null and the test passes.
    const fish* first = seconBiter ? firstFish->GetComponent<fish>() : nullptr;
    if (d1 < 1 && !(first && first->grabSwingOne)) Hang();
    if (d2 < 1 && !(first && first->grabSwingTwo)) Hang();
    if (grabSwingOne) {
        transform().SetPosition(fishSwingGrabOne->transform().position());
        Idle = stalkPlayer = stalkDF = false;
    }
    if (grabSwingTwo) {
        transform().SetPosition(fishSwingGrabTwo->transform().position());
        Idle = stalkPlayer = stalkDF = false;
    }

    // The dragonfly: bitten in a jump, or chased and bitten when it comes near.
    const Vector3 fly = dragonFly->transform().position();
    const float d3 = Vector3::Distance(transform().position(), fly);
    if (d3 < 2 && canCatchFly && !fishCaughtSwing && jump) {
        FlyReturn();
        EndLevitation(*grabScript);
    }
    // Reopens the bite only once the fly is more than 5 away, so one approach gives one bite.
    if (d3 > 5) canCatchFly = true;
    if (!jump && !fall && !fishCaughtSwing && d3 < 5) {
        EaseTo(transform(), fly, 10);
        if (d3 < 2 && canCatchFly) {
            FlyReturn();
            EndLevitation(grabBox->Need<GrabPickups>());
        }
    }
}

void fish::Hang() {
    // Hang is called again in each frame spent within reach, so this latch keeps the rope sound
    // from restarting; the world reset opens it.
    if (canPlaySwingGrab) {
        canPlaySwingGrab = false;
        grabRopeSound.Start();
    }
    Idle = loopDFSequence = jump = fall = false;
    fishAnim->SetBool("Hanging", true);
    fishAnim->SetBool("Reset", false);
    fishRig->transform().SetRotation(jumpRot);
    // Read by the support fish in step 3, where it starts the hand-over.
    fishCaughtSwing = true;
    // Left running, the sequence would set jump, fall or Idle after its next wait and pull the
    // fish out of the hang.
    StopRoutine("dragonFlySequence");
}

void fish::FlyReturn() {
    canCatchFly = false;
    // The leading :: is needed because the member dragonFly hides the class of the same name here.
    auto& fly = dragonFly->Need<::dragonFly>();
    // Holder before pointer: moving the parent afterwards would carry the pointer off its start
    // again.
    fly.pointerHolder->transform().SetPosition(fly.startPosPHolder);
    fly.myPointer->transform().SetPosition(fly.startPosPointer);
    dragonFly->transform().SetPosition(fly.startPos);
}

// The levitation controller that loses its lift: the one found at creation, or the scene's grabBox.
void fish::EndLevitation(GrabPickups& grab) {
    // The lift and the shoot energy end on the controller passed in, while turnOffGrab goes to
    // grabScript in either case.
    grab.isRaycastLifting = false;
    grab.setShootEnergy(false);
    grabScript->turnOffGrab(true);
}

// Bites only at a sheep that is in the water and in sight. The first such frame starts the delay,
// supportCanEat keeps it to one run per world reset, and supportEat then eases the fish to its
// grab point frame by frame. With both fishOne and fishTwo set, fishOne's point is used; with
// neither, nothing happens.
void fish::SupportBite() {
    if (!goAfterSheep || !mySheep) return;
    if (!mySheep->Need<sheepShenanigans>().inWater || !thePond().sheepInSight) return;
    const Ref<GameObject>* point = fishOne ? &fishGrabOne : fishTwo ? &fishGrabTwo : nullptr;
    if (!point) return;
    if (supportCanEat) {
        supportCanEat = false;
        StartRoutine("supportDelaySequence");
    }
    if (supportEat) {
        EaseTo(transform(), (*point)->transform().position(), 7);
        Idle = false;
        transform().LookAt(mySheep->transform());
        fishAnim->SetBool("EatLoop", true);
        fishAnim->SetBool("Reset", false);
    }
}

// Works in two stages. Coming within 3 of a sheep out of the water sets grabSheep, and the fish
// rides at the sheep's position. Once the sheep is in the water and in sight, eatSheep takes over
// and the meal runs each frame. A sheep already in the water goes straight to the second stage.
void fish::SheepCatchAndMeal() {
    if (!mySheep) return;
    Transform& sheep = mySheep->transform();
    const bool sheepInWater = mySheep->Need<sheepShenanigans>().inWater;
    if (Vector3::Distance(sheep.position(), transform().position()) < 3 && !sheepInWater) grabSheep = true;
    if (grabSheep && !eatSheep) {
        grabScript->turnOffGrab(true);
        transform().SetPosition(sheep.position());
        transform().SetRotation(sheep.rotation());
        fishRig->transform().SetLocalPosition(Vector3(-0.25f, -1.67f, -3.06f));
        // The stopped sequence can no longer clear jump, so it is cleared by hand below; otherwise
        // step 16 would keep lifting the fish.
        StopRoutine("sheepSequence");
        eatSheep = stalkSheep = Idle = jump = false;
        fishAnim->speed = 2.5f;
        fishAnim->SetBool("JumpNBite", false);
        auto& grab = grabBox->Need<GrabPickups>();
        grab.isRaycastLifting = false;
        grab.setShootEnergy(false);
    }
    if (sheepInWater && thePond().sheepInSight) {
        stalkSheep = Idle = grabSheep = false;
        StopRoutine("sheepSequence");
        eatSheep = true;
    }
    if (eatSheep && !grabSheep) {
        Idle = stalkSheep = jump = fall = false;
        transform().SetPosition(sheep.position());
        sheepRoot->transform().SetLocalPosition(Vector3(0, 0.09f, 0));
        transform().SetRotation(eatSheepRot);
        fishRig->transform().SetRotation(eatSheepRot);
        fishAnim->SetBool("EatSheep", true);
        rootAnim->SetBool("EatSheep", true);
        sheepAnim->SetBool("fishEat", true);
        mySheep->tag = "Untagged";
        // With the pond's trigger off, sheepInSight keeps its last value, so step 14 does not send
        // the fish back to idling during the meal.
        mypond->Need<platform::BoxCollider>().SetEnabled(false);
        fishAnim->SetBool("Reset", false);
        fishAnim->speed = 1;
        // The rig's height depends on the running animation state, so it is set again in each
        // frame of the meal.
        const bool looping = fishAnim->IsInState(0, "EatLoop");
        fishRig->transform().SetLocalPosition(looping ? Vector3(0, 0.9f, 0) : Vector3(0, 2.5f, 0));
    }
}

void fish::WorldResetStep() {
    canPlaySwingGrab = true;
    grabRopeSound.Stop(kFade);
    mypond->Need<platform::BoxCollider>().SetEnabled(true);
    // A switched-off trigger reports no exits: what it saw last is forgotten, and what is inside says so
    // again in the next physics step.
    auto& sight = mypond->Need<pond>();
    sight.sheepInSight = sight.corvelInSight = sight.dragonFlyInSight = false;
    transform().SetPosition(startPos);
    Idle = true;
    canfollowSheep = eatSheep = stalkSheep = jump = fall = grabSheep = false;
    supportCanEat = true;
    supportEat = false;
    canDragSheepDepth = true;
    dragSheepDown = false;
    startFish = true;
    canfollowDF = true;
    stalkDF = false;
    canCatchFly = loopDFSequence = true;
    canStalkPlayer = true;
    stalkPlayer = grabPlayer = false;
    canAttackPlayer = true;
    fishCaughtSwing = grabSwingOne = grabSwingTwo = false;
    // Only once the pond has handed the sheep over; the rest of the reset runs in any case.
    if (goAfterSheep && mySheep) {
        auto& body = mySheep->Need<platform::Rigidbody>();
        body.isKinematic = false;
        body.useGravity = true;
        mySheep->Need<platform::CapsuleCollider>().SetEnabled(true);
        mySheep->Need<sheepShenanigans>().inWater = false;
        sheepAnim->SetBool("fishEat", false);
        sheepAnim->SetBool("Reset", true);
    }
    // Reset stays true until a hang, a support bite or the meal clears it.
    fishAnim->SetBool("Reset", true);
    for (const char* b : {"Hanging", "EatLoop", "JumpNBite", "EatSheep"})
        fishAnim->SetBool(b, false);
    if (sheepRoot) sheepRoot->transform().SetLocalPosition(Vector3::zero());
    // A sequence still waiting would set jump, fall or Idle again when it resumed, so clearing the
    // flags alone is not enough.
    StopRoutine("dragonFlySequence");
    StopRoutine("sheepSequence");
    // Tested before the role is given back below, so a fish that took over as main also frees its
    // swings.
    if (mainFish)
        for (const Ref<GameObject>* s : {&mySwingOne, &mySwingTwo}) {
            auto& swing = (*s)->Need<fishSwing>();
            swing.wasGrabbed = false;
            swing.moveDown = false;
        }
    if (switcharoo) {
        // Stopped first, or a pending hand-over would make this fish the main one again after the
        // reset.
        StopRoutine("SwitchFish");
        switcharoo = false;
        mainFish = false;
        fishOne = true;
    }
    StopRoutine("dragSheepDepths");
}

// Stalks for 3 s, rises at 80 units a second for jumpHeightWait, sinks at 40 for half a second,
// then idles 3 s. The routine only flips flags and plays sounds; OnUpdate moves the fish during
// the waits.
Routine fish::dragonFlySequence() {
    stalkDF = true;
    canfollowDF = false;
    co_await WaitSeconds(3);
    OneShot("event:/Environment/ENV_Fish_Jump", transform().position());
    stalkDF = false;
    jump = true;
    co_await WaitSeconds(jumpHeightWait);
    OneShot("event:/Environment/ENV_Fish_Chomp", transform().position());
    OneShot("event:/Environment/ENV_Fish_Submerge", transform().position());
    jump = false;
    fall = true;
    co_await WaitSeconds(0.5f);
    fall = false;
    Idle = true;
    co_await WaitSeconds(3);
    // Reopens the latch tested in step 5, so a fly still in sight starts the next run.
    if (loopDFSequence) canfollowDF = true;
}

// Follows the dragonfly's course with a fixed rise of 0.25 s. The waits add up to 3 + 0.25 + 0.5 +
// 3 = 6.75 s, the least time between two full runs.
Routine fish::sheepSequence() {
    stalkSheep = true;
    canfollowSheep = false;
    co_await WaitSeconds(3);
    stalkSheep = false;
    jump = true;
    OneShot("event:/Environment/ENV_Fish_Jump", transform().position());
    co_await WaitSeconds(0.25f);
    OneShot("event:/Environment/ENV_Fish_Chomp", transform().position());
    OneShot("event:/Environment/ENV_Fish_Submerge", transform().position());
    jump = false;
    fall = true;
    co_await WaitSeconds(0.5f);
    fall = false;
    Idle = true;
    co_await WaitSeconds(3);
    canfollowSheep = true;
}

Routine fish::supportDelaySequence() {
    co_await WaitSeconds(supportGrabDelay);
    supportEat = true;
}

Routine fish::dragSheepDepths() {
    co_await WaitSeconds(6);
    dragSheepDown = true;
}

Routine fish::attackPlayer() {
    co_await WaitSeconds(supportGrabDelay);
    grabPlayer = true;
}

// From the end of the wait this fish runs the main fish's steps in OnUpdate and no longer stops at
// the support bite.
Routine fish::SwitchFish() {
    co_await WaitSeconds(2);
    mainFish = true;
    fishOne = false;
}
