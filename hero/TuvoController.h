#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

class CharacterMotor;

// The controllable dog. For now it only holds its fields; its movement is grown by a later change.
class TuvoController : public Behaviour {
public:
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

    bool isHero = false;
    bool tuvoIsIndoors = false;
    bool pushing = false;
    bool grounded = false;
    float slope = 0;
    float groundedCount = 0;
    int onJump = 0;
    bool canDblJump = false;
    Vector3 direction;
    Vector3 moveDirection;
    Quaternion screenMovementSpace;
    Vector3 screenMovementRight;
    float curAccel = 0;
    float curDecel = 0;
    float curRotateSpeed = 0;
    Vector3 vel;
    Vector3 tuvoconstantPos;
    std::string hitobject;
    Ref<GameObject> fader;
    Ref<CharacterMotor> characterMotor;
    Ref<Transform> floorChecks;
    Ref<GameObject> mainCam;
    Ref<platform::Animator> animator;
    Ref<GameObject> tuvo;
    Ref<Transform> tuvohandPos;
    Ref<GameObject> energy;
};
