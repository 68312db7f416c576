#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"

class withoutdying;

// The first boss's fight controller. The fight's order lives in the boss's state machine; this component
// feeds it the fight's state and the hero's place and answers the names of the states it is in: sounds,
// the chest light's and the eye's flicker, the shakes with their short weapon windows, the rock rain and
// the end. It also runs the arena's plates, gears and flaps, turns rock contacts with the head into hit
// pulses and, until the fight's checkpoint has been passed, puts the fight back in the respawn blackout.
class bossOne : public Behaviour {
public:
    bool HammerSlamCharge = true;
    bool HammerSlam = false;
    Ref<GameObject> ElectricityBoss;
    bool LaserCharge = true;
    bool canPlayOpenGate = false;
    Ref<GameObject> neckJoint;
    Ref<Transform> playerTarget;
    Ref<Transform> player;
    Ref<platform::Animator> animator;
    Ref<GameObject> btnOne;
    Ref<GameObject> btnTwo;
    Ref<GameObject> btnThree;
    Ref<GameObject> gearMoverLeft;
    Ref<GameObject> gearMoverRight;
    bool bossIsHit = false;
    bool lookHead = false;
    Ref<GameObject> buttonOne;
    Ref<GameObject> buttonTwo;
    Ref<GameObject> buttonThree;
    Ref<GameObject> mainGear;
    Ref<GameObject> leftGear;
    Ref<GameObject> rightGear;
    Vector3 leftGearPos;
    Vector3 rightGearPos;
    Ref<GameObject> leftFlap;
    Ref<GameObject> rightFlap;
    Ref<Transform> leftFlapEndPos;
    Ref<Transform> leftFlapDetect;
    Quaternion leftFlapStartRot;
    bool openFlaps = false;
    bool gearsInMotion = false;
    bool firstHit = false;
    bool secondHit = false;
    Ref<GameObject> laser;
    bool shakeCam = false;
    Ref<GameObject> camShaker;
    bool canShakeCam = true;
    bool releaseRocks = false;
    Ref<GameObject> endRockBig;
    Ref<GameObject> endRockSmall;
    Vector3 shockwaveScale = Vector3(0.4f, 0.014f, 0.4f);
    Vector3 shockwaveDownScale = Vector3(0, 0, 0);
    Ref<GameObject> shockwave;
    Ref<GameObject> shockwaveArm;
    bool shockHammer = false;
    bool shockArm = false;
    bool startBoss = false;
    Ref<GameObject> fistCollider;
    Ref<GameObject> hammerCollider;
    Ref<GameObject> bossGear;
    float random = 0;
    Ref<GameObject> chestLight;
    Ref<GameObject> eye;
    Ref<GameObject> laserCylinder;
    Ref<GameObject> smokeDie;
    Vector3 endRockBigPos;
    Vector3 endRockSmallPos;
    bool canSetSeqTwo = true;
    bool canSetSeqThree = true;
    bool canOpenBtnOne = true;
    bool canOpenBtnTwo = true;
    bool canOpenBtnThree = true;
    bool canCloseBtnOne = false;
    bool canCloseBtnThree = false;
    Ref<GameObject> hammerSmokeOne;
    Ref<GameObject> hammerSmokeTwo;
    Ref<GameObject> armSmokeOne;
    Ref<GameObject> armSmokeTwo;
    bool canPlayMusic = true;
    bool canStopMusic = false;
    Ref<GameObject> myCheck;
    bool bossDead = false;
    Ref<GameObject> pause;
    Ref<withoutdying> deathCheck;
    platform::EventInstance bossOneMusic;
    bool canFlicker = true;
    bool canFlickerHit = true;

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

    Routine chestFlicker();
    Routine chestFlickerHit();
    Routine chestFlickerDie();
    Routine CamShakeHammer();
    Routine CamShakeArm();
    Routine CamShakeLaugh();
    Routine bossEnd();

private:
    void WorldResetStep();
    void FlapState();
    void FlapsGearsAndPlates();
    void AttackTarget();
    bool InState(std::initializer_list<const char*> names) const;
    void Play(const char* path) const;
    void Chest(bool on);
    void Eye(bool on);
    void Cylinder(bool on);
    void Weapon(Ref<GameObject>& weapon, bool on);
    std::string state_; // layer 0's state, read once per frame
    WorldReset reset_;
};
