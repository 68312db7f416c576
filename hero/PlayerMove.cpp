#include "hero/PlayerMove.h"

#include <algorithm>
#include <cmath>

#include "flow/SmoothCameraFollow.h"
#include "hero/CharacterMotor.h"
#include "hero/FloorProbes.h"
#include "hero/GrabPickups.h"
#include "hero/GunControl.h"
#include "hero/TuvoController.h"
#include "hero/TuvoSwitcher.h"
#include "hero/levitateStopper.h"
#include "hero/pickupTuvo.h"
#include "hero/playerStopper.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

using platform::AudioSystem;
using platform::ForceMode;
using platform::Rigidbody;
using platform::TouchControls;

PLATFORM_REGISTER(
    PlayerMove, platform::Behaviour,
    FIELDS(accel, airAccel, decel, airDecel, rotateSpeed, airRotateSpeed, maxSpeed, slopeLimit, slideAmount,
           jumpForce, secondJumpForce, thirdJumpForce, dbljump, jumpDelay, canFly, canSwitchHero,
           onEnemyBounce, grounded, h, direction, moveDirection, screenMovementSpace, screenMovementRight,
           curAccel, curDecel, curRotateSpeed, slope, groundedCount, onJump, canJump, _jumpPressed,
           canDblJump, canLand, no_hand_pointing, RunBackwards, TuvoMode, hitPlemmowic, faceMouse, useMouse,
           shooting, LiftTrageting, PrevTuvoContraints, PrevCorvelContraints, overrideGround, characterMotor,
           tuvoGrab, tuvo, gun, shootBox, grabBox, levitateBounds, mouseCursor, player, mainCam, floorChecks,
           floorCheckers, animator, tuvoanimator, tuvoAnimator, ControlTuvo, PushCollider, target, tuvoZapTwo,
           GrabController, jumpSound, SmoothUp, SmoothDown, SmoothDownLEV, bend_hand_speed, down_hand_speed,
           MaxLookRotFW, ReloadTargetH, upperBodyBone, ShoulderBoneROOT, ShoulderBone, HandBone1, HandBone2,
           HandBone3, HandBone4, HandBone5, ShoulderBoneROOTL, ShoulderBoneL, HandBone1L, HandBone2L,
           HandBone3L, HandBone4L, HandBone5L, Laser, shot_time, ShootSpeed, upMotion, downMotion,
           downMotionLEV, smoothdownEnded, smoothdownLEVEnded, init_shoulderH, init_Laser_pos))

namespace {
// Frozen rotation and frozen x and z position: the body can only fall.
constexpr int kFallOnly =
    platform::Freeze::Rotation | platform::Freeze::PositionX | platform::Freeze::PositionZ;

void OneShot(const char* path, const Vector3& at) {
    AudioSystem::Get().PlayOneShot(path, at);
}

// Turns a transform to look along a direction with an up hint; a zero direction keeps its rotation.
void Look(Transform& t, const Vector3& forward, const Vector3& up = Vector3::up()) {
    if (forward.sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon) return;
    t.SetRotation(Quaternion::LookRotation(forward, up));
}

// The arm direction toward an aim point from a root: the flat direction turned by a quarter turn about
// the play plane's normal, so that it runs across the arm as the bones' forward axes do.
Vector3 ArmDirection(const Vector3& aim, const Vector3& root, float k) {
    const Vector3 v = aim - root;
    return Vector3(k * v.y, -k * v.x, 0);
}
} // namespace

Rigidbody& PlayerMove::body() {
    return gameObject().Need<Rigidbody>();
}

GunControl& PlayerMove::gunControl() {
    return gun->Need<GunControl>();
}

void PlayerMove::OnCreated() {
    gun = GameObject::Find("SHOOT");
    shootBox = gun;
    grabBox = GameObject::Find("grabBox");
    player = GameObject::Find("Player");
    tuvoGrab = player ? player->GetComponent<pickupTuvo>() : nullptr;
    tuvo = GameObject::Find("TUVO");
    levitateBounds = GameObject::Find("LevitateBounds");
    mouseCursor = GameObject::Find("mouseCursor");
    reset_.Find();
    if (tuvoZapTwo) tuvoZapTwo->SetActive(false);

    if (!floorChecks) floorChecks = &FloorProbes::MakeDefault(gameObject());
    if (gameObject().tag != "Player") {
        gameObject().tag = "Player";
        Debug::Warning("PlayerMove script assigned to object without the tag 'Player', tag has been assigned "
                       "automatically",
                       &gameObject());
    }

    mainCam = GameObject::FindWithTag("MainCamera");
    characterMotor = gameObject().GetComponent<CharacterMotor>();
    floorCheckers.clear();
    for (Transform* child : floorChecks->children())
        floorCheckers.emplace_back(child);

    if (ShoulderBoneROOT) init_shoulderH = ShoulderBoneROOT->position().y;
    if (Laser) init_Laser_pos = Laser->position().y;
    if (tuvoGrab && tuvoGrab->tuvo)
        if (auto* dogBody = tuvoGrab->tuvo->GetComponent<Rigidbody>())
            PrevTuvoContraints = dogBody->constraints;
    PrevCorvelContraints = body().constraints;
}

void PlayerMove::OnUpdate() {
    playerStopper& stopper = gameObject().Need<playerStopper>();
    ForgetEnemyHitInBlackout();
    FollowAimSettings();
    if (canFly) Fly();
    ShowLevitationZap(stopper);
    HoldLockedHeroOnGround(stopper);
    AnimateHeroAndBag(stopper);
    // Without the switch the hero keeps his last direction.
    if (gameObject().Need<TuvoSwitcher>().Switch) ReadControls(stopper);
    CountTimeOnGround();
    TakeLanding();
    ReleaseJump();
}

void PlayerMove::ForgetEnemyHitInBlackout() {
    if (reset_.noOneCanSee()) hitPlemmowic = false;
}

// The mouse aims when the gun and the grab say so.
void PlayerMove::FollowAimSettings() {
    faceMouse = gunControl().faceMouse;
    useMouse = grabBox->Need<GrabPickups>().useMouse;
}

// Debug flight: the camera pulls far back and "Vertical" lifts or drops the hero.
void PlayerMove::Fly() {
    accel = 8000;
    grounded = true;
    const Ref<GameObject> camera = GameObject::Find("mainCamera");
    camera->Need<SmoothCameraFollow>().followdistance = Vector3(0, 0, 800);
    const float v = TouchControls::GetAxisRaw("Vertical");
    if (v == 1) body().AddForce(Vector3(0, 50, 0));
    if (v == -1) body().AddForce(Vector3(0, -50, 0));
}

// The dog's zap shows while "Zap" is held where levitation is allowed.
void PlayerMove::ShowLevitationZap(const playerStopper& stopper) {
    tuvoZapTwo->SetActive(TouchControls::GetButton("Zap") &&
                          levitateBounds->Need<levitateStopper>().canlevitate && !stopper.disableInput);
}

// A locked hero stops dead on the ground but falls freely.
void PlayerMove::HoldLockedHeroOnGround(const playerStopper& stopper) {
    body().drag = grounded && stopper.disableInput ? 99.f : 0.f;
}

// The bag on the hero's back follows his run, jump and fall.
void PlayerMove::AnimateHeroAndBag(const playerStopper& stopper) {
    animator->SetBool("Disable", stopper.disableInput);
    const std::string state = animator->currentStateName(0);
    tuvoAnimator->SetBool("RunBag", state == "Run");
    tuvoAnimator->SetBool("JumpBag", state == "Jump");
    tuvoAnimator->SetBool("FallBag", state == "Fall");
}

void PlayerMove::ReadControls(const playerStopper& stopper) {
    SwitchBetweenHeroAndDog();
    // Last frame's values: both are refreshed at the end of this step.
    if (!stopper.disableInput) direction = screenMovementRight * h;
    AnimateRunning();
    ChooseMovementRates();
    screenMovementSpace = Quaternion::Euler(0, mainCam->transform().eulerAngles().y, 0);
    screenMovementRight = screenMovementSpace * Vector3(1, 0, 0);
    h = TouchControls::GetAxisRaw("Horizontal");
}

void PlayerMove::SwitchBetweenHeroAndDog() {
    if (TouchControls::GetButtonDown("SwitchHero") && canSwitchHero) {
        if (!TuvoMode)
            ToDog();
        else
            ToHero(true);
    }
    if (TuvoMode && TouchControls::GetButtonDown("Tuvodrop") && tuvoGrab->grabbed) ToHero(false);
}

// Running, and running backwards while aiming at a target behind the hero.
void PlayerMove::AnimateRunning() {
    if (h >= 0.2f || h <= -0.2f)
        animator->SetBool("CanRun", true);
    else if (h == 0)
        animator->SetBool("CanRun", false);

    if (animator && !useMouse) {
        const float raV = TouchControls::GetAxis("RA_Vertical");
        const float raH = TouchControls::GetAxis("RA_Horizontal");
        bool backwards = false;
        if (!(std::fabs(raV) < 0.0001f && std::fabs(raH) < 0.0001f && !LiftTrageting)) {
            const float tx = target->position().x;
            const float px = transform().position().x;
            backwards = (tx > px && direction.x <= 0) || (tx <= px && direction.x > 0);
        }
        if (backwards) {
            RunBackwards = true;
            animator->SetFloat("RunBackSign", -1);
            if (!gunControl().disablePointers) animator->SetBool("RunBackwards", true);
        } else {
            RunBackwards = false;
            animator->SetBool("RunBackwards", false);
            animator->SetFloat("RunBackSign", 1);
        }
    }

    if (animator) {
        animator->SetFloat("DistanceToTarget", characterMotor->DistanceToTarget);
        animator->SetBool("Grounded", grounded);
    }
}

// On the ground or in the air; running backwards halves the acceleration.
void PlayerMove::ChooseMovementRates() {
    curAccel = grounded ? accel : airAccel;
    if (RunBackwards) curAccel *= 0.5f;
    curDecel = grounded ? decel : airDecel;
    curRotateSpeed = grounded ? rotateSpeed : airRotateSpeed;
}

// How long the hero has stood; a jump soon after landing chains into the next jump of the row.
void PlayerMove::CountTimeOnGround() {
    groundedCount = grounded ? groundedCount + Time::deltaTime() : 0.f;
}

// Touching down plays the landing sound once and gives back the double jump.
void PlayerMove::TakeLanding() {
    if (!grounded) {
        canLand = true;
        return;
    }
    if (canLand) {
        canLand = false;
        OneShot("event:/Corvel/Corvel_Land", transform().position());
    }
    canDblJump = true;
    no_hand_pointing = false;
    animator->SetBool("DblJump", false);
    // The carried dog's machine is optional, as in the physics step.
    if (tuvoanimator) tuvoanimator->SetBool("DblJump", false);
}

// Letting go of "Jump" allows the next jump.
void PlayerMove::ReleaseJump() {
    if (TouchControls::GetButtonUp("Jump")) {
        canJump = true;
        _jumpPressed = false;
    }
}

void PlayerMove::OnStep() {
    Rigidbody& rb = body();
    playerStopper& stopper = gameObject().Need<playerStopper>();

    animator->SetFloat("YVelocity", rb.velocity().y);
    if (!canFly) rb.AddForce(Vector3(0, -36, 0));
    grounded = IsGrounded();

    // Cut-scenes stop the hero through the gun's pointer lock.
    if (!TuvoMode && !gunControl().disablePointers) {
        CharacterMotor& motor = *characterMotor;
        const Vector3 position = transform().position();
        moveDirection = position + direction;
        motor.MoveTo(moveDirection, curAccel, 0.7f, true);
        if (rotateSpeed != 0 && direction != Vector3::zero() && !RunBackwards)
            motor.RotateToDirection(moveDirection, curRotateSpeed * 5, true);
        const float raH = TouchControls::GetAxis("RA_Horizontal");
        const float raV = TouchControls::GetAxis("RA_Vertical");
        if (!useMouse && (std::fabs(raH) >= 0.0001f || std::fabs(raV) >= 0.0001f)) {
            const float tx = target->position().x;
            if (std::fabs(tx - position.x) >= 1.5f)
                motor.RotateToDirection(position + Vector3(tx - position.x, 0, 0), curRotateSpeed * 0.5f,
                                        true);
        }
        motor.ManageSpeed(curDecel, maxSpeed, true);
    }

    if (tuvoanimator) {
        tuvoanimator->SetFloat("DistanceToTarget", characterMotor->DistanceToTarget);
        tuvoanimator->SetBool("Grounded", grounded);
        tuvoanimator->SetFloat("YVelocity", rb.velocity().y);
    }

    const bool jumpHeld = TouchControls::GetButton("Jump");
    // Ground jump.
    if (grounded && slope < slopeLimit && jumpHeld && !_jumpPressed && canJump && !stopper.disableJump &&
        !stopper.disableInput) {
        canJump = false;
        _jumpPressed = true;
        onJump = groundedCount < jumpDelay ? std::min(2, onJump + 1) : 0;
        Jump(onJump == 0 ? jumpForce : onJump == 1 ? secondJumpForce : thirdJumpForce);
    }
    // Double jump, only with the dog in the bag; the press is used up either way.
    if (jumpHeld && !_jumpPressed && canDblJump && !grounded && !stopper.disableInput &&
        !stopper.disableJump) {
        if (tuvoGrab->grabbed) {
            Jump(dbljump);
            canDblJump = false;
            _jumpPressed = true;
            animator->SetBool("DblJump", true);
            tuvoanimator->SetBool("DblJump", true);
            no_hand_pointing = true;
        }
        canJump = false;
    }
}

void PlayerMove::Jump(Vector3 jumpVelocity) {
    if (!jumpSound.empty())
        OneShot(grounded ? "event:/Corvel/Corvel_Jump" : "event:/Corvel/Corvel_Double_Jump",
                transform().position());
    Rigidbody& rb = body();
    const Vector3 v = rb.velocity();
    rb.SetVelocity(Vector3(v.x, jumpVelocity.y, v.z));
}

bool PlayerMove::IsGrounded() {
    return FloorProbes::IsGrounded(gameObject(), floorCheckers, slopeLimit, slideAmount, slope);
}

void PlayerMove::ToDog() {
    tuvo->Need<platform::CapsuleCollider>().SetEnabled(true);
    ControlTuvo->isHero = true;
    gameObject().tag = "Tuvo";
    tuvo->tag = "Player";
    TuvoMode = true;
    animator->SetFloat("DistanceToTarget", 0);
    tuvoanimator->SetFloat("DistanceToTarget2", 0);
    PushCollider->SetEnabled(false);
    animator->SetBool("Push", false);
    characterMotor->DistanceToTarget = 0;
    body().SetVelocity(Vector3::zero());
    body().constraints = kFallOnly;
    tuvo->Need<Rigidbody>().constraints = PrevTuvoContraints;
    if (tuvoGrab->grabbed) tuvoGrab->grabbed = false;
}

void PlayerMove::ToHero(bool touchPush) {
    Rigidbody& dogBody = tuvo->Need<Rigidbody>();
    dogBody.SetVelocity(Vector3::zero());
    dogBody.constraints = kFallOnly;
    body().constraints = PrevCorvelContraints;
    ControlTuvo->isHero = false;
    tuvo->tag = "Tuvo";
    gameObject().tag = "Player";
    TuvoMode = false;
    animator->SetFloat("DistanceToTarget", 0);
    tuvoanimator->SetFloat("DistanceToTarget2", 0);
    PushCollider->SetEnabled(true);
    if (touchPush) animator->SetBool("Push", false);
    characterMotor->DistanceToTarget = 0;
}

void PlayerMove::OnContactBegin(const platform::Contact& contact) {
    GameObject& other = contact.gameObject();
    if (other.CompareTag("Plemmowici")) hitPlemmowic = true;
    // The hero does not creep down gentle slopes.
    if (other.CompareTag("Untagged") && grounded) {
        Rigidbody& rb = body();
        if (direction == Vector3::zero() && slope < slopeLimit && rb.velocity().magnitude() < 2)
            rb.SetVelocity(Vector3::zero());
    }
}

void PlayerMove::OnContactEnd(const platform::Contact& contact) {
    if (contact.gameObject().CompareTag("Plemmowici")) hitPlemmowic = false;
}

// The late pass, after animation; later steps overwrite bone rotations set by earlier ones.
void PlayerMove::OnLateUpdate() {
    platform::Animator& anim = *animator;
    const GrabPickups& grab = *GrabController;
    const Vector3 hero = player->transform().position();
    const float dt = Time::deltaTime();

    // 1.
    if (!canDblJump) anim.SetBool("DblJump", false);
    // 2.
    const bool push = anim.GetBool("Push");
    if (anim.GetBool("Shoot") && !shooting) {
        shooting = true;
        shot_time = Time::fixedTime();
        ShootSpeed = 0.1f;
    }
    bool free = !push;
    // 3. The shot clock, on the physics clock: the arm aims for 0.35 s, the animation has it until 1.5 s.
    const float t = Time::fixedTime() - shot_time;
    if (shooting && t < 1.5f) {
        anim.SetFloat("ShootSpeed", ShootSpeed);
        if (t < 0.35f) {
            ShootSpeed = 0.1f;
        } else {
            ShootSpeed = 1;
            free = false;
            upMotion = hero.y - ReloadTargetH;
        }
    } else if (shooting) {
        shooting = false;
    }
    // 4.
    LiftTrageting = grab.isLifting || grab.checkShootEnergy() || grab.isRaycastLifting ||
                    (grab.isBigBox && grab.getGrab());
    // 5.
    const Vector3 aimTarget = target->position();
    const float k = aimTarget.x - hero.x > 0 ? -1.f : 1.f;
    const bool leftBones = ShoulderBoneL && ShoulderBoneROOTL;

    // 6. The arms sink after a shot (only while pushing).
    if (SmoothDown && !shooting && !free && !smoothdownEnded && ShoulderBone && ShoulderBoneROOT) {
        if (downMotion > hero.y - 25)
            downMotion += bend_hand_speed * -0.2f * std::fabs(hero.y - 35 - downMotion) * dt;
        else
            smoothdownEnded = true;
        const Vector3 aim(aimTarget.x, downMotion, aimTarget.z);
        if (!LiftTrageting) PoseRightArm(aim, k, ArmPose::AfterShot);
        if (leftBones) PoseLeftArm(aim, k, ArmPose::Sinking);
    }
    // 7. The left arm sinks after a levitation.
    if (SmoothDownLEV && !shooting && !LiftTrageting && !smoothdownLEVEnded) {
        if (downMotionLEV > hero.y - 25)
            downMotionLEV += down_hand_speed * -0.6f * std::fabs(hero.y - 35 - downMotionLEV) * dt;
        else
            smoothdownLEVEnded = true;
        if (leftBones) PoseLeftArm(Vector3(aimTarget.x, downMotionLEV, aimTarget.z), k, ArmPose::Sinking);
    }
    // A target within 1.15 of the hero in x moves neither body nor arms.
    const bool aimable = free && upperBodyBone && std::fabs(aimTarget.x - hero.x) > 1.15f;
    // 8. The shot aim: body and right arm.
    if (aimable && shooting) {
        const Vector3 aim = SmoothedAim();
        downMotion = aimTarget.y;
        smoothdownEnded = false;
        TurnUpperBody(aim);
        if (ShoulderBone && ShoulderBoneROOT) PoseRightArm(aim, k, ArmPose::WhileShooting);
    }
    // 9. The levitation aim: body and left arm.
    if (aimable && LiftTrageting && !shooting) {
        const Vector3 aim = SmoothedAim();
        downMotionLEV = aimTarget.y;
        smoothdownLEVEnded = false;
        if (!no_hand_pointing) {
            TurnUpperBody(aim);
            if (leftBones) PoseLeftArm(aim, k, ArmPose::LevitationAim);
        }
    }
    // 10.
    PlaceLaser();
}

// The aim height rises smoothly toward the target's and drops to it at once.
Vector3 PlayerMove::SmoothedAim() {
    Vector3 aim = target->position();
    if (SmoothUp) {
        if (upMotion < aim.y)
            upMotion += (aim.y - upMotion) * bend_hand_speed * Time::deltaTime();
        else
            upMotion = aim.y;
        aim.y = upMotion;
    }
    return aim;
}

// The body looks no lower than 2.5 below the shoulder root and always keeps a sideways extent.
void PlayerMove::TurnUpperBody(const Vector3& aim) {
    const Vector3 root = ShoulderBoneROOT->position();
    Vector3 raised = aim;
    raised.y = std::max(raised.y, root.y - 2.5f);
    Vector3 d = raised - root;
    if (std::fabs(d.x) < MaxLookRotFW) d.x = (d.x >= 0 ? 1.f : -1.f) * MaxLookRotFW;
    Look(*upperBodyBone, d);
}

void PlayerMove::PoseRightArm(const Vector3& aim, float k, ArmPose pose) {
    const Vector3 a = ArmDirection(aim, ShoulderBoneROOT->position(), k);
    const bool shot = pose == ArmPose::WhileShooting;
    Transform& shoulder = *ShoulderBone;
    Look(shoulder, a, shot ? Vector3(0, 0, k) : shoulder.up());
    const Vector3 up = shoulder.up();
    Look(*HandBone1, -a, up);
    Look(*HandBone2, -a, up);
    Look(*HandBone3, a, up);
    Look(*HandBone4, a, shot ? up : HandBone3->up());
}

void PlayerMove::PoseLeftArm(const Vector3& aim, float k, ArmPose pose) {
    const Vector3 a = ArmDirection(aim, ShoulderBoneROOTL->position(), k);
    const bool lev = pose == ArmPose::LevitationAim;
    Look(*ShoulderBoneL, a, Vector3(0, 0, k));
    const Vector3 up = ShoulderBoneL->up();
    Look(*HandBone1L, -a, up);
    Look(*HandBone2L, lev ? -a + Vector3(0, 3, 0) : -a, up);
    Look(*HandBone3L, a, up);
    Look(*HandBone4L, lev ? a + Vector3(0, -8, 0) : a, lev ? -HandBone3L->up() : up);
}

// Shown while the aiming stick is moved (not while a levitation is aimed, nor while pushing), or with the
// big-box flag; it points from the shoulder root at the target and rides up and down with the shoulder.
void PlayerMove::PlaceLaser() {
    if (!Laser || gunControl().disablePointers) return;
    const GrabPickups& grab = *GrabController;
    const bool push = animator->GetBool("Push");
    const bool stickMoved = std::fabs(TouchControls::GetAxis("RA_Vertical")) >= 0.0001f ||
                            std::fabs(TouchControls::GetAxis("RA_Horizontal")) >= 0.0001f;
    GameObject& laser = Laser->gameObject();
    if (grab.isBigBox || (!LiftTrageting && stickMoved && !push)) {
        if (!laser.activeSelf()) laser.SetActive(true);
        const Vector3 root = ShoulderBoneROOT->position();
        Look(*Laser, target->position() - root);
        const Vector3 p = Laser->position();
        Laser->SetPosition(Vector3(p.x, root.y + (init_Laser_pos - init_shoulderH), p.z));
    } else if (laser.activeSelf()) {
        laser.SetActive(false);
    }
}
