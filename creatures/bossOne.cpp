/*
 * Runs a boss fight around its animator: the current state's name is read once per frame and
 * turned into sounds, lights, the laser and timed strikes, while hits, open flaps and the button
 * nearest the hero go back as animator flags. Timed effects are routines that lower a permission
 * flag as they begin, so a state lasting many frames does not start them again. Plates move the
 * gears, and the gears together with the middle plate open the flaps. The blackout reset disarms
 * the weapons, and rewinds the fight unless its checkpoint was entered.
 */
#include "creatures/bossOne.h"

#include <algorithm>

#include "flow/pauseMenu.h"
#include "hero/Checkpoint.h"
#include "hero/playerStopper.h"
#include "hero/withoutdying.h"
#include "mobile/AchievementIds.h"
#include "mobile/PlayServiceControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "world/FireEmitters.h"
#include "world/Rotation.h"
#include "world/pressurePlateEngine.h"

// After the weapons' kill triggers in the frame (and so after the life controller): in the blackout they
// switch the weapon colliders on and the fight's reset switches them off, and off must win until the next
// strike.
PLATFORM_REGISTER(bossOne, platform::Behaviour,
                  FIELDS(HammerSlamCharge, HammerSlam, ElectricityBoss, LaserCharge, canPlayOpenGate,
                         neckJoint, playerTarget, player, animator, btnOne, btnTwo, btnThree, gearMoverLeft,
                         gearMoverRight, bossIsHit, lookHead, buttonOne, buttonTwo, buttonThree, mainGear,
                         leftGear, rightGear, leftGearPos, rightGearPos, leftFlap, rightFlap, leftFlapEndPos,
                         leftFlapDetect, leftFlapStartRot, openFlaps, gearsInMotion, firstHit, secondHit,
                         laser, shakeCam, camShaker, canShakeCam, releaseRocks, endRockBig, endRockSmall,
                         shockwaveScale, shockwaveDownScale, shockwave, shockwaveArm, shockHammer, shockArm,
                         startBoss, fistCollider, hammerCollider, bossGear, random, chestLight, eye,
                         laserCylinder, smokeDie, endRockBigPos, endRockSmallPos, canSetSeqTwo,
                         canSetSeqThree, canOpenBtnOne, canOpenBtnTwo, canOpenBtnThree, canCloseBtnOne,
                         canCloseBtnThree, hammerSmokeOne, hammerSmokeTwo, armSmokeOne, armSmokeTwo,
                         canPlayMusic, canStopMusic, myCheck, bossDead, pause, deathCheck, canFlicker,
                         canFlickerHit),
                  ROUTINES(chestFlicker, chestFlickerHit, chestFlickerDie, CamShakeHammer, CamShakeArm,
                           CamShakeLaugh, bossEnd),
                  ORDER(2))

namespace {
constexpr auto kFade = platform::StopMode::AllowFadeOut;
const Vector3 kBack(0, 0, -1);

Quaternion AboutBack(float degrees) {
    return Quaternion::AngleAxis(degrees, kBack);
}

// Eases a world rotation toward an angle about the back axis.
void TurnToward(const Ref<GameObject>& object, float degrees, float factor) {
    Transform& t = object->transform();
    // The cap lands a long frame on the target instead of beyond it: a factor of dt * 4 would be 2
    // for a frame of 0.5 s.
    t.SetRotation(Quaternion::Lerp(t.rotation(), AboutBack(degrees), std::min(1.f, factor)));
}

pressurePlateEngine& Plate(const Ref<GameObject>& plate) {
    return plate->Need<pressurePlateEngine>();
}

void Unlock(std::string_view role) {
    const std::string id = Zorvik::AchievementIds::Of(role);
    if (!id.empty()) Zorvik::Services::PlayServiceControl::unlockAchievement(id);
}
} // namespace

void bossOne::OnStart() {
    // 1.
    hammerSmokeOne = GameObject::Find("hammerSmokeOne");
    hammerSmokeTwo = GameObject::Find("hammerSmokeTwo");
    armSmokeOne = GameObject::Find("armSmokeOne");
    armSmokeTwo = GameObject::Find("armSmokeTwo");
    SetEmission({&hammerSmokeOne, &hammerSmokeTwo, &armSmokeOne, &armSmokeTwo}, false);
    pause = GameObject::Find("PauseMenu");
    HammerSlamCharge = true;
    // 2.
    leftGearPos = leftGear->transform().position();
    rightGearPos = rightGear->transform().position();
    leftFlapStartRot = leftFlap->transform().rotation();
    // 3.
    camShaker->SetActive(false);
    SetEmission({&smokeDie}, false);
    // A random offset into the noise gives the chest light a different flicker in each run.
    random = platform::Random::Range(0.f, 65535.f);
    // 4.
    endRockBigPos = endRockBig->transform().position();
    endRockSmallPos = endRockSmall->transform().position();
    Weapon(hammerCollider, false);
    Weapon(fistCollider, false);
    // 5.
    bossOneMusic = platform::AudioSystem::Get().CreateInstance("event:/Boss01/B1_Music", this);
    reset_.Find();
}

bool bossOne::InState(std::initializer_list<const char*> names) const {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return state_ == n; });
}

void bossOne::Play(const char* path) const {
    platform::AudioSystem::Get().PlayOneShot(path, transform().position());
}

void bossOne::Chest(bool on) {
    chestLight->SetActive(on);
}
void bossOne::Eye(bool on) {
    eye->SetActive(on);
}
// Just the mesh is hidden; the object itself stays active.
void bossOne::Cylinder(bool on) {
    laserCylinder->Need<platform::MeshRenderer>().SetEnabled(on);
}
void bossOne::Weapon(Ref<GameObject>& weapon, bool on) {
    weapon->Need<platform::BoxCollider>().SetEnabled(on);
}

void bossOne::OnUpdate() {
    // Taken once, so that all state checks of this frame agree even though animator flags change
    // in between.
    state_ = animator->currentStateName(0);
    platform::Animator& anim = *animator;
    // 1.
    bossOneMusic.Set3DPosition(transform().position());
    bossOneMusic.SetPaused(pause->Need<pauseMenu>().paused);
    // 2.
    if (firstHit && canSetSeqTwo) {
        canSetSeqTwo = false;
        Play("event:/Boss01/Rock_Hit");
    }
    if (secondHit && canSetSeqThree) {
        canSetSeqThree = false;
        Play("event:/Boss01/Rock_Hit");
    }
    // 3.
    if (InState({"IdleDecideHammer"})) {
        player->gameObject().Need<playerStopper>().disableInput = false;
        // Rearms the laser's charge sound, as the laser states themselves also do.
        LaserCharge = true;
    }
    // 4.
    if (canFlickerHit && InState({"Hit_Mid", "Hit_Right", "Hit_Left"})) StartRoutine("chestFlickerHit");
    if (canFlickerHit && InState({"Dying_Mid", "Dying_Right", "Dying_Left"})) StartRoutine("chestFlickerDie");
    // 5.
    if (InState({"HammerDown_Left", "HammerDown_Right", "HammerDown_Mid"})) {
        canFlickerHit = true;
        HammerSlamCharge = true;
        if (HammerSlam) {
            HammerSlam = false;
            Play("event:/Boss01/B1_Hammer_Hit");
            Play("event:/Boss01/Hammer_Impact");
        }
    }
    // 6.
    if (InState({"HammerUp_Left", "HammerUp_Right", "HammerUp_Mid"})) {
        // The raised and lowered hammer arm each other's sounds: going up permits one slam, coming
        // down permits one charge. Each sound thus plays once per swing, however many frames the
        // state lasts.
        HammerSlam = true;
        if (HammerSlamCharge) {
            HammerSlamCharge = false;
            Play("event:/Boss01/B1_Hammer_Charge");
        }
    }
    // 7. Also while the light's object is inactive.
    const float n = Mathf::Clamp01(Mathf::PerlinNoise(random, Time::time()));
    // The range stays between 10 and 100; a noise value of 0.5 gives 55.
    chestLight->Need<platform::Light>().range = 10 + 90 * n;
    // 8.
    if (reset_.noOneCanSee()) WorldResetStep();
    // 9.
    if (canFlicker) {
        Chest(false);
        Eye(false);
        Cylinder(false);
    }
    // 10.
    Rotation& gear = bossGear->Need<Rotation>();
    if (startBoss) {
        anim.SetBool("BackToStart", false);
        anim.SetBool("StartBoss", true);
        gear.SetEnabled(true);
        if (canFlicker) StartRoutine("chestFlicker");
    } else {
        anim.SetBool("StartBoss", false);
        gear.SetEnabled(false);
    }
    // 11.
    const float k = std::min(1.f, Time::deltaTime() * 10);
    // Each wave covers a share of its remaining way, 0.2 for a frame of 0.02 s. The cap at 1
    // prevents overshooting in a long frame.
    Transform& wave = shockwave->transform();
    wave.SetLocalScale(
        Vector3::Lerp(wave.localScale(), shockHammer ? shockwaveScale : shockwaveDownScale, k));
    Transform& armWave = shockwaveArm->transform();
    armWave.SetLocalScale(
        Vector3::Lerp(armWave.localScale(), shockArm ? shockwaveScale : shockwaveDownScale, k));
    // 12.
    if (bossIsHit && firstHit) secondHit = true;
    // The second hit may be noted in another state, but the animator is told when it reaches this
    // one.
    if (secondHit && InState({"IdleSwipeLaser"})) anim.SetBool("WasHitTwice", true);
    if (InState({"IdleSwipeLaser"})) {
        anim.SetBool("WasHitOnce", true);
        // Set after the test for the second hit, so a hit in the very frame that firstHit rises
        // does not count twice.
        firstHit = true;
    }
    anim.SetBool("IsHit", bossIsHit);
    // Cleared once the animator has it, so a hit that is not raised again lasts for one update.
    bossIsHit = false;
    // 13. Still last frame's flaps.
    if (openFlaps && canPlayOpenGate) {
        canPlayOpenGate = false;
        Play("event:/Boss01/B1_Gate_Open");
    }
    // Rearmed while the flaps are closed, which gives one gate sound per opening.
    if (!openFlaps) canPlayOpenGate = true;
    anim.SetBool("DoorsAreOpen", openFlaps);
    // 14.
    FlapState();
    // 15.
    if (InState({"IdleDecideSwipeLaser", "IdleDecideSwipeLaser2"}) && LaserCharge) {
        LaserCharge = false;
        Play("event:/Boss01/B1_Laser_Charge");
    }
    // 16.
    if (InState({"Laser_Left-Right", "Laser_Right-Left", "Laser_Left-Right2", "Laser_Right-Left2"})) {
        laser->SetActive(true);
        LaserCharge = true;
    } else {
        // Tied to the state in every frame, so the laser goes out however the state is left, a hit
        // included.
        laser->SetActive(false);
    }
    // 17.
    FlapsGearsAndPlates();
    // 18.
    AttackTarget();
    // 19.
    lookHead = !InState({"Hit_Mid", "Hit_Right", "Hit_Left", "Laser_Left-Right", "Laser_Right-Left",
                         "Laser_Left-Right2", "Laser_Right-Left2", "Inactive"});
    // 20.
    if (canShakeCam) {
        // canShakeCam admits one of these routines at a time; the three shakes give it back 5
        // seconds after their shaking ends.
        if (InState({"Laughing", "Laughing2"})) StartRoutine("CamShakeLaugh");
        if (InState({"HammerDown_Mid", "HammerDown_Left"})) StartRoutine("CamShakeHammer");
        if (InState({"HammerDown_Right"})) StartRoutine("CamShakeArm");
        // A shake that still holds canShakeCam delays the ending until it gives the flag back,
        // provided the boss is still in a dying state by then.
        if (canShakeCam && InState({"Dying_Left", "Dying_Right", "Dying_Mid"})) StartRoutine("bossEnd");
    }
    // 21.
    camShaker->SetActive(shakeCam);
}

void bossOne::WorldResetStep() {
    shakeCam = false;
    // bossEnd keeps canShakeCam lowered while it runs, so stopping it midway means raising the
    // flag here; otherwise no later shake could start.
    if (bossDead) {
        StopRoutine("bossEnd");
        bossDead = false;
        canShakeCam = true;
    }
    // Done ahead of the checkpoint test because a strike cut off by the respawn must not leave a
    // weapon live in either case.
    Weapon(hammerCollider, false);
    Weapon(fistCollider, false);
    // With the checkpoint entered, the hits already scored, the music and the rocks stay as they
    // are.
    if (myCheck->Need<Checkpoint>().playerEntered) return;
    // The full reset: the fight from its start.
    if (canStopMusic) {
        canStopMusic = false;
        bossOneMusic.Stop(kFade);
    }
    canPlayMusic = true;
    canSetSeqTwo = true;
    canSetSeqThree = true;
    firstHit = false;
    secondHit = false;
    animator->SetBool("WasHitOnce", false);
    animator->SetBool("WasHitTwice", false);
    // Lowered again in OnUpdate once startBoss is set.
    animator->SetBool("BackToStart", true);
    startBoss = false;
    Eye(false);
    Chest(false);
    canFlicker = true;
    Play("event:/Boss01/B1_Background_End");
    SetEmission({&smokeDie}, false);
    for (auto [rock, at] :
         {std::pair{&endRockBig, endRockBigPos}, std::pair{&endRockSmall, endRockSmallPos}}) {
        (*rock)->transform().SetPosition(at);
        (*rock)->Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    }
}

// Both gears near their starting places and the middle plate pressed are needed to open. A left
// gear 1 or more away keeps the flaps shut even with that plate on.
void bossOne::FlapState() {
    openFlaps = Vector3::Distance(leftGear->transform().position(), leftGearPos) < 1 &&
                Vector3::Distance(rightGear->transform().position(), rightGearPos) < 1 &&
                Plate(buttonTwo).ison;
    const bool open = Vector3::Distance(leftFlapDetect->position(), leftFlapEndPos->position()) < 1;
    // The dot product is the cosine of half the angle between the two rotations, so this threshold
    // means within about 0.16 degrees of the starting rotation.
    const bool shut = Quaternion::Dot(leftFlap->transform().rotation(), leftFlapStartRot) > 0.999999f;
    // Between fully open and fully shut the gears turn; at either end they rest.
    gearsInMotion = !(open || shut);
}

void bossOne::FlapsGearsAndPlates() {
    const float dt = Time::deltaTime();
    // 1.
    const float f = dt * 4;
    TurnToward(rightFlap, openFlaps ? 180.f : -90.f, f);
    TurnToward(leftFlap, openFlaps ? 180.f : 90.f, f);
    // 2.
    if (gearsInMotion) {
        // A frame of 0.02 s turns the side gears by 2 degrees and the main gear by 2 the other
        // way, as meshing gears do. Closing reverses all three.
        const float turn = (openFlaps ? 100.f : -100.f) * dt;
        leftGear->transform().Rotate(Vector3::forward(), turn, Space::Self);
        rightGear->transform().Rotate(Vector3::forward(), turn, Space::Self);
        mainGear->transform().Rotate(Vector3::forward(), -turn, Space::Self);
    }
    pressurePlateEngine& one = Plate(buttonOne);
    pressurePlateEngine& two = Plate(buttonTwo);
    pressurePlateEngine& three = Plate(buttonThree);
    // While dropTuvo is up a plate counts as neither released nor held, so its latches and sounds
    // stay as they were.
    auto released = [](const pressurePlateEngine& p) { return !p.ison && !p.dropTuvo; };
    auto held = [](const pressurePlateEngine& p) { return p.ison && !p.dropTuvo; };
    // 3.
    if (released(one)) canOpenBtnOne = true;
    if (released(three)) canOpenBtnThree = true;
    if (released(two)) canOpenBtnTwo = true;
    // 4.
    if (held(one)) {
        canCloseBtnOne = true;
        if (canOpenBtnOne) {
            Play("event:/Boss01/ENV_Switch_Fail");
            canOpenBtnOne = false;
        }
    }
    if (held(three)) {
        canCloseBtnThree = true;
        if (canOpenBtnThree) {
            canOpenBtnThree = false;
            Play("event:/Boss01/ENV_Switch_Fail");
        }
    }
    // The middle plate has no closing latch, so its release is silent.
    if (held(two) && canOpenBtnTwo) {
        canOpenBtnTwo = false;
        Play("event:/Boss01/ENV_Switch_Fail");
    }
    // 5.
    if (released(one) && canCloseBtnOne) {
        canCloseBtnOne = false;
        Play("event:/Boss01/ENV_Boss_Plate_Close");
    }
    if (released(three) && canCloseBtnThree) {
        canCloseBtnThree = false;
        Play("event:/Boss01/ENV_Boss_Plate_Close");
    }
    // 6.
    const float g = dt * 10;
    // The movers follow ison alone, whatever dropTuvo says, unlike the sounds above.
    TurnToward(gearMoverLeft, one.ison ? 90.f : 180.f, g);
    TurnToward(gearMoverRight, three.ison ? -90.f : 180.f, g);
}

// The comparisons are strict, so a tie for nearest leaves the previous aim standing. Distances of
// 4, 6 and 9 choose button one and the left laser; 5, 3 and 5 choose button two and leave the
// laser's side unchanged.
void bossOne::AttackTarget() {
    const Vector3 hero = player->position();
    const float d1 = Vector3::Distance(hero, btnOne->transform().position());
    const float d2 = Vector3::Distance(hero, btnTwo->transform().position());
    const float d3 = Vector3::Distance(hero, btnThree->transform().position());
    platform::Animator& anim = *animator;
    auto aim = [&](bool a, bool b, bool c) {
        anim.SetBool("HitBtnOne", a);
        anim.SetBool("HitBtnTwo", b);
        anim.SetBool("HitBtnThree", c);
    };
    if (d1 < d2 && d1 < d3) aim(true, false, false);
    if (d2 < d1 && d2 < d3) aim(false, true, false);
    if (d3 < d1 && d3 < d2) aim(false, false, true);
    if (d1 < d3) anim.SetBool("LaserLeft", true);
    if (d3 < d1) anim.SetBool("LaserLeft", false);
}

void bossOne::OnLateUpdate() {
    // The dying states are not among those that lower lookHead, so OnUpdate raises it again after
    // bossEnd has cleared it. bossDead is what keeps the neck still.
    if (lookHead && !bossDead) neckJoint->transform().LookAt(playerTarget->position());
}

void bossOne::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Player")) Play("event:/Boss01/B1_Background_Begin");
}

Routine bossOne::chestFlicker() {
    // Lowered before the first wait, so OnUpdate neither starts a second routine nor goes on
    // darkening the lights.
    canFlicker = false;
    // canPlayMusic comes back with the full reset, so one fight starts the music once.
    if (canPlayMusic) {
        canStopMusic = true;
        canPlayMusic = false;
        bossOneMusic.Start();
    }
    Eye(false);
    Cylinder(false);
    co_await WaitSeconds(1);
    platform::AudioSource& hum = ElectricityBoss->Need<platform::AudioSource>();
    if (!hum.isPlaying()) hum.Play();
    // The chest light and the eye take turns.
    const bool chest[] = {true, false, true, false, true, false, true};
    // The eye is left alone for three steps and then shows the opposite of the chest: at index 3
    // the chest is off and the eye on. The seven steps take 0.14 s, after which both are lit.
    const int eyeOn[] = {-1, -1, -1, 1, 0, 1, 0}; // -1: unchanged
    for (int i = 0; i < 7; ++i) {
        platform::Debug::Info(chest[i] ? "ON" : "OFF", this);
        if (eyeOn[i] >= 0) Eye(eyeOn[i] == 1);
        Chest(chest[i]);
        co_await WaitSeconds(0.02f);
    }
    Eye(true);
    Cylinder(true);
}

Routine bossOne::chestFlickerHit() {
    canFlickerHit = false;
    Eye(false);
    Cylinder(false);
    co_await WaitSeconds(0.2f);
    const bool chest[] = {true, false, true, false, true, false, true};
    const int eyeOn[] = {-1, -1, -1, 1, 0, 1, 0};
    for (int i = 0; i < 7; ++i) {
        if (eyeOn[i] >= 0) Eye(eyeOn[i] == 1);
        Chest(chest[i]);
        co_await WaitSeconds(0.05f);
    }
    Eye(true);
    Cylinder(true);
}

Routine bossOne::chestFlickerDie() {
    canFlickerHit = false;
    // Lowering the flag here keeps a later reset from stopping the music a second time.
    if (canStopMusic) {
        canStopMusic = false;
        bossOneMusic.Stop(kFade);
    }
    Play("event:/Boss01/B1_Background_End");
    Play("event:/Boss01/B1_Death");
    Eye(false);
    Cylinder(false);
    co_await WaitSeconds(0.2f);
    Chest(true);
    // The smoke stays on after the routine ends; the full reset switches it off.
    SetEmission({&smokeDie}, true);
    co_await WaitSeconds(0.05f);
    const bool chest[] = {false, true, false, true, false};
    const int eyeOn[] = {-1, -1, 1, 0, 1};
    for (int i = 0; i < 5; ++i) {
        if (eyeOn[i] >= 0) Eye(eyeOn[i] == 1);
        Chest(chest[i]);
        co_await WaitSeconds(0.05f);
    }
    // Unlike the other flickers this one ends dark, and the cylinder stays hidden too.
    Eye(false);
    Chest(false);
}

// Counted from the start, the hammer can hit from 0.25 to 0.35 s, wave and smoke last until 0.55 s
// and the shake until 1.75 s. The next shake may begin at 6.75 s.
Routine bossOne::CamShakeHammer() {
    canShakeCam = false;
    co_await WaitSeconds(0.25f);
    Weapon(hammerCollider, true);
    shakeCam = true;
    shockHammer = true;
    SetEmission({&hammerSmokeOne, &hammerSmokeTwo}, true);
    co_await WaitSeconds(0.1f);
    Weapon(hammerCollider, false);
    co_await WaitSeconds(0.2f);
    shockHammer = false;
    SetEmission({&hammerSmokeOne, &hammerSmokeTwo}, false);
    co_await WaitSeconds(1.2f);
    shakeCam = false;
    co_await WaitSeconds(5);
    canShakeCam = true;
}

// Here the collider is live at once and until 0.35 s, with the wave from 0.05 s; the shake follows
// from 0.35 to 1.55 s.
Routine bossOne::CamShakeArm() {
    canShakeCam = false;
    Weapon(fistCollider, true);
    co_await WaitSeconds(0.05f);
    shockArm = true;
    SetEmission({&armSmokeOne, &armSmokeTwo}, true);
    co_await WaitSeconds(0.3f);
    Weapon(fistCollider, false);
    shockArm = false;
    shakeCam = true;
    SetEmission({&armSmokeOne, &armSmokeTwo}, false);
    co_await WaitSeconds(1.2f);
    shakeCam = false;
    co_await WaitSeconds(5);
    canShakeCam = true;
}

// Two bursts of 2.2 s, at 0.5 s and 3.7 s, with releaseRocks raised and lowered along with the
// shake.
Routine bossOne::CamShakeLaugh() {
    Play("event:/Boss01/B1_Earthquake");
    canShakeCam = false;
    co_await WaitSeconds(0.5f);
    shakeCam = true;
    releaseRocks = true;
    co_await WaitSeconds(2.2f);
    releaseRocks = false;
    shakeCam = false;
    co_await WaitSeconds(1);
    shakeCam = true;
    releaseRocks = true;
    co_await WaitSeconds(2.2f);
    shakeCam = false;
    releaseRocks = false;
    co_await WaitSeconds(5);
    canShakeCam = true;
}

Routine bossOne::bossEnd() {
    // Judged before the first wait, so a respawn that stops the routine cannot take the
    // achievement back.
    if (deathCheck && deathCheck->didNotDie()) Unlock("ACH_FIRST_BOSS");
    bossDead = true;
    canShakeCam = false;
    shakeCam = true;
    lookHead = false;
    co_await WaitSeconds(0.8f);
    Play("event:/Environment/ENV_Earthquake");
    // The big rock is left free to move straight up and down, the small one also along x; neither
    // can turn.
    endRockBig->Need<platform::Rigidbody>().constraints =
        platform::Freeze::Rotation | platform::Freeze::PositionX | platform::Freeze::PositionZ;
    endRockSmall->Need<platform::Rigidbody>().constraints =
        platform::Freeze::Rotation | platform::Freeze::PositionZ;
    co_await WaitSeconds(1.5f);
    shakeCam = false;
    co_await WaitSeconds(20);
    // firstHit is still set after a won fight, so canShakeCam stays down and a lingering dying
    // state cannot start the ending again. A full reset in the meantime clears firstHit.
    if (!firstHit) canShakeCam = true;
}
