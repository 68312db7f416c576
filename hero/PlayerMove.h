#pragma once
#include <vector>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

class CharacterMotor;
class pickupTuvo;
class TuvoController;
class GrabPickups;
class GunControl;
class playerStopper;

// The hero's movement controller on "Player": on-screen "Horizontal" becomes pushes through the motor,
// floor probes decide the ground, "Jump" runs the jump chain and (with the dog in the bag) the double
// jump, "SwitchHero" hands control to the dog and back. Its late pass, after animation, times the shot
// animation, turns the upper body and an arm toward the aim target (the right arm for the first 0.35 s of
// a shot, the left while a levitation is aimed or held), lets the arms sink back and places the laser.
class PlayerMove : public Behaviour {
public:
    // Tuning.
    float accel = 70;
    float airAccel = 18;
    float decel = 7.6f;
    float airDecel = 1.1f;
    float rotateSpeed = 0.7f;
    float airRotateSpeed = 0.4f;
    float maxSpeed = 9;
    float slopeLimit = 40;
    float slideAmount = 35;
    Vector3 jumpForce{0, 13, 0};
    Vector3 secondJumpForce{0, 13, 0};
    Vector3 thirdJumpForce{0, 13, 0};
    Vector3 dbljump{0, 13, 0};
    float jumpDelay = 0.1f;
    bool canFly = false;
    bool canSwitchHero = false;
    int onEnemyBounce = 0;

    // State.
    bool grounded = false;
    float h = 0;
    Vector3 direction;
    Vector3 moveDirection;
    Quaternion screenMovementSpace;
    Vector3 screenMovementRight;
    float curAccel = 0;
    float curDecel = 0;
    float curRotateSpeed = 0;
    float slope = 0;
    float groundedCount = 0;
    int onJump = 0;
    bool canJump = true;
    bool _jumpPressed = false;
    bool canDblJump = false;
    bool canLand = false;
    bool no_hand_pointing = false;
    bool RunBackwards = false;
    bool TuvoMode = false;
    bool hitPlemmowic = false;
    bool faceMouse = false;
    bool useMouse = false;
    bool shooting = false;
    bool LiftTrageting = false;
    int PrevTuvoContraints = 0;
    int PrevCorvelContraints = 0;
    // Written by `floorCollider`; nothing reads it.
    bool overrideGround = false;

    // References found at creation.
    Ref<CharacterMotor> characterMotor;
    Ref<pickupTuvo> tuvoGrab; // the hero's dog carrier
    Ref<GameObject> tuvo;
    Ref<GameObject> gun;
    Ref<GameObject> shootBox;
    Ref<GameObject> grabBox;
    Ref<GameObject> levitateBounds;
    Ref<GameObject> mouseCursor;
    Ref<GameObject> player;
    Ref<GameObject> mainCam;
    Ref<Transform> floorChecks;
    std::vector<Ref<Transform>> floorCheckers;
    // Scene references.
    Ref<platform::Animator> animator;
    Ref<platform::Animator> tuvoanimator;
    Ref<platform::Animator> tuvoAnimator;
    Ref<TuvoController> ControlTuvo;
    Ref<platform::Collider> PushCollider;
    Ref<Transform> target;
    Ref<GameObject> tuvoZapTwo;
    Ref<GrabPickups> GrabController;
    std::string jumpSound; // a clip name; set, it switches the jump sounds on

    // The late pass: tuning and bones (scene data; a bone's forward axis runs across the arm).
    bool SmoothUp = true;
    bool SmoothDown = true;
    bool SmoothDownLEV = true;
    float bend_hand_speed = 10;
    float down_hand_speed = 10;
    float MaxLookRotFW = 5;
    float ReloadTargetH = 4;
    Ref<Transform> upperBodyBone;
    Ref<Transform> ShoulderBoneROOT, ShoulderBone, HandBone1, HandBone2, HandBone3, HandBone4, HandBone5;
    Ref<Transform> ShoulderBoneROOTL, ShoulderBoneL, HandBone1L, HandBone2L, HandBone3L, HandBone4L,
        HandBone5L;
    Ref<Transform> Laser;
    // The late pass's state.
    float shot_time = 0; // physics time at which `shooting` became true
    float ShootSpeed = 0.1f;
    float upMotion = 0;
    float downMotion = 0;
    float downMotionLEV = 0;
    bool smoothdownEnded = true;
    bool smoothdownLEVEnded = true;
    float init_shoulderH = 0;
    float init_Laser_pos = 0;

    // Sets the vertical velocity (x and z of jumpVelocity are ignored) with its sound.
    void Jump(Vector3 jumpVelocity);

    void OnCreated() override;
    void OnUpdate() override;
    void OnStep() override;
    void OnLateUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void OnContactEnd(const platform::Contact& contact) override;

private:
    // OnUpdate's steps, in order.
    void ForgetEnemyHitInBlackout();
    void FollowAimSettings();
    void Fly();
    void ShowLevitationZap(const playerStopper& stopper);
    void HoldLockedHeroOnGround(const playerStopper& stopper);
    void AnimateHeroAndBag(const playerStopper& stopper);
    void ReadControls(const playerStopper& stopper);
    void SwitchBetweenHeroAndDog();
    void AnimateRunning();
    void ChooseMovementRates();
    void CountTimeOnGround();
    void TakeLanding();
    void ReleaseJump();

    // The late pass's poses; k is -1 when the target lies to the hero's right, else 1.
    enum class ArmPose { AfterShot, WhileShooting, Sinking, LevitationAim };
    void PoseRightArm(const Vector3& aim, float k, ArmPose pose);
    void PoseLeftArm(const Vector3& aim, float k, ArmPose pose);
    void TurnUpperBody(const Vector3& aim);
    Vector3 SmoothedAim();
    void PlaceLaser();

    bool IsGrounded();
    void ToDog();
    void ToHero(bool touchPush);
    platform::Rigidbody& body();
    GunControl& gunControl();
    WorldReset reset_;
};
