/*
 * Runs the dog in two modes chosen by isHero. When controlled, the frame update turns input into a
 * target point, picks the ground or air rates and handles jumps, and the physics step probes the
 * floor and feeds target and rates to the shared motor. When not controlled, the step limits its
 * depth and sets its animation flags instead. The grounded flag found in the step drives the jump
 * logic of the following frames. Trigger and contact events keep the pushing flag and the
 * collider's material in both modes.
 */
#include "hero/TuvoController.h"

#include <cmath>

#include "hero/CharacterMotor.h"
#include "hero/FloorProbes.h"
#include "hero/playerStopper.h"
#include "hero/screenfaderInOut.h"
#include "hero/tuvoGrab.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"

using platform::Input;
using platform::Rigidbody;

PLATFORM_REGISTER(TuvoController, platform::Behaviour,
                  FIELDS(accel, airAccel, decel, airDecel, rotateSpeed, airRotateSpeed, maxSpeed, slopeLimit,
                         slideAmount, jumpForce, secondJumpForce, thirdJumpForce, dbljump, jumpDelay, isHero,
                         tuvoIsIndoors, pushing, grounded, slope, groundedCount, onJump, canDblJump,
                         direction, moveDirection, screenMovementSpace, screenMovementRight, curAccel,
                         curDecel, curRotateSpeed, vel, tuvoconstantPos, hitobject, fader, characterMotor,
                         floorChecks, floorCheckers, mainCam, animator, tuvo, tuvohandPos, energy,
                         tuvoFriction, tuvoSlideFriction, TuvoGrabber, jumpSound, landSound))

void TuvoController::OnStart() {
    fader = GameObject::Find("screenfadeInOut");
    tuvoconstantPos = tuvo->transform().localPosition();
    if (!floorChecks) floorChecks = &FloorProbes::MakeDefault(gameObject());
    // The hero controller keeps an uncontrolled dog tagged "Tuvo", which many zones test, so only a dog
    // that starts as the controlled character gets the hero's tag repair.
    if (isHero && gameObject().tag != "Player") {
        gameObject().tag = "Player";
        Debug::Warning("PlayerMove script assigned to object without the tag 'Player', tag has been assigned "
                       "automatically",
                       &gameObject());
    }
    mainCam = GameObject::FindWithTag("MainCamera");
    characterMotor = gameObject().GetComponent<CharacterMotor>();
    // Rebuilt from the children, so entries already in the list are not probed a second time.
    floorCheckers.clear();
    for (Transform* child : floorChecks->children())
        floorCheckers.emplace_back(child);
}

void TuvoController::OnUpdate() {
    // 1, 2.
    animator->SetBool("Push", pushing);
    if (Input::GetButtonDown("Reset")) fader->Need<screenfaderInOut>().killPlayer = true;

    // 3. Only while the dog is the controlled character.
    if (!isHero) return;
    // Uses the screen axis computed further down in the previous controlled frame, so a camera
    // turn reaches the direction one frame later.
    direction = screenMovementRight * Input::GetAxisRaw("Horizontal");
    if (animator) {
        animator->SetFloat("DistanceToTarget2", characterMotor->DistanceToTarget);
        animator->SetBool("Grounded2", grounded);
        animator->SetFloat("YVelocity2", gameObject().Need<Rigidbody>().velocity().y);
    }
    JumpCalculations();
    curAccel = grounded ? accel : airAccel;
    curDecel = grounded ? decel : airDecel;
    curRotateSpeed = grounded ? rotateSpeed : airRotateSpeed;
    // Only the camera's yaw is used, so its tilt cannot lean the direction out of the horizontal.
    // At yaw 90 the right axis (1, 0, 0) becomes (0, 0, -1).
    screenMovementSpace = Quaternion::Euler(0, mainCam->transform().eulerAngles().y, 0);
    screenMovementRight = screenMovementSpace * Vector3(1, 0, 0);
    // A target for the motor, not a direction: full input puts it one unit from the dog, and no
    // input puts it on the dog itself.
    moveDirection = transform().position() + direction;
}

bool TuvoController::InputLocked() const {
    // Gates the jumps only; OnUpdate reads the walking direction without asking it.
    return gameObject().Need<playerStopper>().disableInput;
}

void TuvoController::JumpCalculations() {
    const float vy = gameObject().Need<Rigidbody>().velocity().y;

    // 1. Landing.
    groundedCount = grounded ? groundedCount + Time::deltaTime() : 0.f;
    // The first quarter second on the ground counts as a landing. The clip starts only while the
    // source is silent, and its volume follows the vertical speed left: -4 gives 4 / 80 = 0.05.
    if (groundedCount > 0 && groundedCount < 0.25f && !landSound.empty()) {
        auto& source = gameObject().Need<platform::AudioSource>();
        if (!source.isPlaying() && vy < 1) {
            source.clip = landSound;
            source.SetVolume(std::fabs(vy) / 80);
            source.Play();
        }
    }

    // A ground jump needs a press in this very frame; holding the button does nothing.
    const bool pressed = Input::GetButtonDown("Jump");
    // 2.
    if (pressed && grounded && !InputLocked()) {
        canDblJump = true;
        animator->SetBool("DblJump2", false);
    }
    // 3. The dog's double jump needs nothing else.
    if (!grounded) {
        // The right to a second jump is spent here and given back only on the ground, so there is
        // one per airtime. Walking off a ledge leaves it available too.
        if (pressed && canDblJump && !InputLocked()) {
            Jump(dbljump);
            canDblJump = false;
            animator->SetBool("DblJump2", true);
        }
        // Keeps the code below, which restores the double jump, to grounded frames.
        return;
    }
    // 4.
    canDblJump = true;
    animator->SetBool("DblJump2", false);
    if (slope < slopeLimit && pressed && !InputLocked()) {
        // A press within jumpDelay of touchdown moves the chain on, up to 2; a later one restarts
        // it. With jumpDelay 0.1 and onJump 0, a press after 0.05 s gives 1 and the second force,
        // while one after 0.3 s gives 0 and the first.
        onJump = groundedCount < jumpDelay ? std::min(2, onJump + 1) : 0;
        Jump(onJump == 0 ? jumpForce : onJump == 1 ? secondJumpForce : thirdJumpForce);
    }
}

// An impulse in the dog's own axes after the vertical speed is zeroed, so the height depends on its mass.
void TuvoController::Jump(const Vector3& v) {
    if (!jumpSound.empty()) {
        auto& source = gameObject().Need<platform::AudioSource>();
        source.clip = jumpSound;
        source.SetVolume(0.5f);
        source.Play();
    }
    Rigidbody& rb = gameObject().Need<Rigidbody>();
    const Vector3 velocity = rb.velocity();
    // Horizontal speed is kept. Without the zeroing, a dog of mass 1 falling at 9 would rise at
    // only 4 from an impulse of 13.
    rb.SetVelocity(Vector3(velocity.x, 0, velocity.z));
    rb.AddRelativeForce(v, platform::ForceMode::Impulse);
}

// A scene without the older carrier (the touch edition carries the dog with `pickupTuvo`) has no dog on
// that carrier's back; stopping at the missing carrier would leave the controlled dog unable to move.
bool TuvoController::OnBack() const {
    return TuvoGrabber && TuvoGrabber->grabbed && TuvoGrabber->isInBag;
}

void TuvoController::OnStep() {
    Rigidbody& rb = gameObject().Need<Rigidbody>();
    // 1.
    if (Input::GetAxisRaw("Horizontal") == 0) pushing = false;

    // 2. The controlled dog.
    if (isHero) {
        animator->SetBool("onBack", OnBack());
        rb.AddForce(Vector3(0, -10, 0));
        grounded = FloorProbes::IsGrounded(gameObject(), floorCheckers, slopeLimit, slideAmount, slope);
        CharacterMotor& motor = *characterMotor;
        motor.MoveTo(moveDirection, curAccel, 0.7f, true);
        // Without input the target is the dog's own position, which gives no heading to turn to.
        if (rotateSpeed != 0 && direction != Vector3::zero())
            motor.RotateToDirection(moveDirection, curRotateSpeed * 5, true);
        motor.ManageSpeed(curDecel, maxSpeed, true);
        return;
    }

    // 3. The dog left to itself.
    tuvo->transform().SetLocalPosition(tuvoconstantPos);
    // Outdoors the local depth stays within -2 to 0.5: -3 becomes -2, while 0 is left alone. The
    // position is written only when out of range, so the body is not repositioned in every step.
    if (!tuvoIsIndoors) {
        Vector3 p = transform().localPosition();
        if (p.z < -2 || p.z > 0.5f) {
            p.z = Mathf::Clamp(p.z, -2.f, 0.5f);
            transform().SetLocalPosition(p);
        }
    }
    vel = rb.velocity();
    // Two thresholds keep the flag from flickering: it goes on below -10 and off above -5, and at
    // -7 it keeps its last value.
    if (vel.y < -10)
        animator->SetBool("Falling", true);
    else if (vel.y > -5)
        animator->SetBool("Falling", false);
    animator->SetBool("onBack", OnBack());
    const bool inHand = Vector3::Distance(transform().position(), tuvohandPos->position()) < 0.1f;
    // A trigger blocks nothing, so the dog in the hand does not shove the hero; it turns solid
    // again once it is 0.1 or more from the hand point.
    gameObject().Need<platform::Collider>().isTrigger = inHand;
    animator->SetBool("InHand", inHand);
}

void TuvoController::OnLateUpdate() {
    // canDblJump is already false in the frame of the second jump, so the flag raised in
    // JumpCalculations lasts only until this call, as a short pulse.
    if (!canDblJump) animator->SetBool("DblJump2", false);
}

void TuvoController::OnTriggerHold(platform::Collider& other) {
    // Written on every call, so with several triggers overlapping the last call decides.
    pushing = Input::GetAxisRaw("Horizontal") != 0 && other.CompareTag("Pickup");
    if (other.CompareTag("TuvoSlide") || other.CompareTag("TuvoSlideMountain")) {
        // Assigned rather than added, so the repeated calls during a slide do not move it further.
        energy->transform().SetLocalPosition(Vector3(0, -0.9f, -0.7f));
        gameObject().Need<platform::Collider>().material = tuvoSlideFriction;
    }
}

void TuvoController::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Pickup")) pushing = false;
    if (other.CompareTag("TuvoSlide")) gameObject().Need<platform::Collider>().material = tuvoFriction;
    // The mountain slide ends with a default material instead of tuvoFriction.
    if (other.CompareTag("TuvoSlideMountain"))
        gameObject().Need<platform::Collider>().material = platform::PhysicMaterial{"Default (Instance)"};
}

void TuvoController::OnContactEnd(const platform::Contact& contact) {
    hitobject = contact.gameObject().tag;
    if (contact.gameObject().CompareTag("Pickup")) pushing = false;
}
