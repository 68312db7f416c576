#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"

class CharacterMotor;
class tuvoGrab;

// The dog's controller. While the hero has handed control to it (`isHero`, set by the hero controller)
// it is a second character controller on the device's "Horizontal" and "Jump": pushes, turns and brakes
// through the shared motor, floor probes, an impulse jump chain and a free double jump. Otherwise it keeps
// the dog in the play plane, drives its falling, in-hand and on-back flags and makes its collider a
// trigger while the dog sits in the hero's hand. The device's "Reset" always asks the older fader for a
// kill.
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

    bool isHero = false;        // written by the hero controller only
    bool tuvoIsIndoors = false; // lifts the depth clamp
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
    Vector3 vel; // refreshed each physics step while not controlled
    Vector3 tuvoconstantPos;
    std::string hitobject; // tag of the last object whose contact ended
    Ref<GameObject> fader;
    Ref<CharacterMotor> characterMotor;
    Ref<Transform> floorChecks;
    std::vector<Ref<Transform>> floorCheckers;
    Ref<GameObject> mainCam;
    // Scene references.
    Ref<platform::Animator> animator;
    Ref<GameObject> tuvo; // kept at its start local position while the dog is not controlled
    Ref<Transform> tuvohandPos;
    Ref<GameObject> energy;
    platform::PhysicMaterial tuvoFriction;
    platform::PhysicMaterial tuvoSlideFriction;
    Ref<tuvoGrab> TuvoGrabber;
    std::string jumpSound; // clips for the dog's own sound source
    std::string landSound;

    void OnStart() override;
    void OnUpdate() override;
    void OnStep() override;
    void OnLateUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
    void OnContactEnd(const platform::Contact& contact) override;

private:
    void JumpCalculations();
    void Jump(const Vector3& v);
    bool InputLocked() const;
    bool OnBack() const;
};
