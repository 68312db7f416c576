// The magnet crane: its zap switch, the safe's lift, carry and drop with its approach rates, the caged
// wolf's run when its gate opens, the kill sequences and their one death per life, the safe landing on the
// wolf, the camera zone and the world reset.
#include <gtest/gtest.h>

#include <cmath>

#include "creatures/wolfSafeHit.h"
#include "hero/playerStopper.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "tests/world/PlateScene.h"
#include "world/door.h"
#include "world/magnet.h"

using platetest::At;
using platetest::Level;
using platetest::Num;
using platform::testing::InputDriver;

namespace {

// The crane at x = 40 with its hold point 6 up, its switch at x = 30, the safe lying under it, the wolf in
// its cage at x = 55 with its safe collider, and the cage gate at x = 85 on the plate at x = 80.
std::string CraneScene(float safeX = 40, float holdY = 6) {
    return R"({"name": "Crane", "position": [40, 8, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "magnet", "playeranimator": "Player", "mySwitch": "MagSwitch", "mySafe": "Safe",
         "safePos": "SafePos", "wolf": "Wolf", "wolfRoot": "Wolf/Root", "wolfAnimator": "Wolf",
         "myDoorButton": "Plate", "myDoorSwitch": "Gate", "buttonCamControls": "CamZone"}]},
      {"name": "SafePos", "position": )" +
           At(40, holdY) + R"(},
      {"name": "MagSwitch", "position": [30, 1, 0], "components": [
        {"type": "MagnetSwitch", "redbutton": "MagSwitch/Red", "greenbutton": "MagSwitch/Green",
         "powereffect": "MagSwitch/Power", "powereffectreceiver": "MagSwitch/Receiver"}],
       "children": [{"name": "Red"}, {"name": "Green"}, {"name": "Power"}, {"name": "Receiver"}]},
      {"name": "Safe", "tag": "Safe", "position": )" +
           At(safeX, 0.5f) + R"(, "components": [
        {"type": "Rigidbody", "mass": 5, "constraints": 8}, {"type": "BoxCollider", "size": [1, 1, 1]},
        {"type": "ConstantForce"}, {"type": "wolfSafeHit"}]},
      {"name": "Wolf", "position": [55, 1, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "Animator", "controller": {"parameters": [{"name": "Reset"}, {"name": "AttackCage"},
          {"name": "RunCage"}, {"name": "SafeHit"}, {"name": "cageIdle"}, {"name": "CanBark"}],
          "layers": [{"name": "Base", "states": [{"name": "Idle_Breathing"}, {"name": "RunLeft"}],
            "transitions": [{"from": "Idle_Breathing", "to": "RunLeft", "duration": 0,
                             "conditions": [{"parameter": "RunCage"}]}]}]}}],
       "children": [{"name": "Root"}, {"name": "WolfSafeCollider", "position": [0, 0, 0],
         "components": [{"type": "BoxCollider", "size": [2, 1.6, 2]}]}]},
      {"name": "CamZone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]},
      )" + platetest::Plate("Plate", 80) +
           "," + platetest::Gate("Gate", 85, "Plate", R"(, "upDoor": true, "doorSpeed": 20)");
}

struct Crane : Level {
    void Build(float safeX = 40, float holdY = 6) { BuildWith(CraneScene(safeX, holdY)); }
    void Zapped() {
        InputDriver touch(*w);
        touch.Press("Zap");
        w->Step();
        touch.Release("Zap");
        w->Step();
    }
    void PinDog(float x, float y = 1) {
        w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
        Put("TUVO", Vector3(x, y, 0));
    }
    void PinHero(float x, float y = 1) {
        w->Object("Player").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
        Put("Player", Vector3(x, y, 0));
    }
    // Switches the crane on with the dog beside its switch, leaving the dog at `dogX` afterwards.
    void MagnetOn() {
        PinDog(28);
        w->Step();
        Zapped();
        ASSERT_TRUE(w->Get<MagnetSwitch>("MagSwitch").isOn);
    }
    // A crate on the plate opens the cage gate.
    void OpenCage() {
        Put("Crate", Vector3(80, 0.7f, 0));
        for (int i = 0; i < 60 && !w->Get<door>("Gate").doorOpen; ++i)
            w->Step();
        ASSERT_TRUE(w->Get<door>("Gate").doorOpen);
    }
    magnet& crane() { return w->Get<magnet>("Crane"); }
    platform::Rigidbody& safe() { return w->Get<platform::Rigidbody>("Safe"); }
    // Steps until the blackout has come and gone (at most 10 s).
    void StepThroughDeath() {
        int i = 0;
        while (!life().noOneCanSee && i++ < 300)
            w->Step();
        while (life().noOneCanSee && i++ < 300)
            w->Step();
    }
};

std::string WithCrate() {
    return CraneScene() + "," + platetest::Weight("Crate", "Pushable", 120, 0.7f);
}

TEST_F(Crane, TheDogWithinFourOfTheSwitchZapsTheMagnetOnAndOff) {
    struct Case {
        float dogAway;
        bool on;
    };
    for (const Case c : {Case{3.9f, true}, Case{4, false}}) {
        SCOPED_TRACE(c.dogAway);
        Build();
        PinDog(30 - c.dogAway);
        w->Step();
        EXPECT_FALSE(w->Object("MagSwitch/Green").activeSelf());
        Zapped();
        auto& sw = w->Get<MagnetSwitch>("MagSwitch");
        EXPECT_EQ(sw.isOn, c.on);
        EXPECT_EQ(w->Object("MagSwitch/Green").activeSelf(), c.on);
        EXPECT_EQ(w->Object("MagSwitch/Red").activeSelf(), !c.on);
        EXPECT_EQ(w->Object("MagSwitch/Power").activeSelf(), c.on);
    }
    // The hero beside it cannot.
    Build();
    PinHero(30.5f);
    w->Step();
    Zapped();
    EXPECT_FALSE(w->Get<MagnetSwitch>("MagSwitch").isOn);
}

TEST_F(Crane, TheMagnetLiftsOnlyASafeUnderItAndDropsItWhenSwitchedOff) {
    struct Case {
        float side;
        bool lifted;
    };
    for (const Case c : {Case{3.5f, false}, Case{2.9f, true}}) {
        SCOPED_TRACE(c.side);
        Build(40 + c.side);
        w->Step(10);
        MagnetOn();
        w->Step(30);
        EXPECT_EQ(crane().canpickup, c.lifted);
        EXPECT_EQ(safe().isKinematic, c.lifted);
        if (c.lifted) {
            EXPECT_LT(Vector3::Distance(Pos("Safe"), Pos("SafePos")), 0.05f);
            EXPECT_EQ(OneShots("event:/Environment/OBJ_Safe_Up"), 1);
        } else {
            EXPECT_LT(Pos("Safe").y, 0.6f);
        }
    }
    // Off: it falls back to the floor.
    PinDog(28);
    w->Step();
    Zapped();
    EXPECT_FALSE(safe().isKinematic);
    EXPECT_TRUE(safe().useGravity);
    w->Step(60);
    EXPECT_LT(Pos("Safe").y, 0.6f);
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Safe_Down"), 1);
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Magnet_Off"), 1);
}

// The rate follows the distance to the hold point; between 10 and 15 it keeps its value, which before
// any other band is the far rate, so a safe first taken there still moves.
TEST_F(Crane, TheApproachRateFollowsTheDistanceAndStartsAtTheFarRate) {
    struct Case {
        float below;
        float rate;
    };
    Build(40, 12.5f);
    w->Step(2);
    for (const Case c : {Case{12, 5}, Case{20, 5}, Case{12, 5}, Case{7, 10}, Case{12, 10}, Case{3, 50}}) {
        SCOPED_TRACE(c.below);
        w->Get<platform::Rigidbody>("Safe").isKinematic = true;
        Put("Safe", Pos("SafePos") - Vector3(0, c.below, 0));
        w->Step();
        EXPECT_FLOAT_EQ(crane().speed, c.rate);
    }
    // Taken first 12 below the hold point, it rises at once.
    Build(40, 12.5f);
    w->Step(10);
    MagnetOn();
    const float y = Pos("Safe").y;
    w->Step();
    EXPECT_GT(Pos("Safe").y, y + 1);
}

TEST_F(Crane, TheWolfRunsForTheDogWhenTheGateOpensAndKillsItTwoSecondsAfterPassingIt) {
    BuildWith(WithCrate());
    PinDog(62);
    PinHero(-20, 20); // off the wolf's level
    w->Step(5);
    EXPECT_TRUE(crane().tuvoInPos);
    EXPECT_TRUE(w->Get<platform::Animator>("Wolf").GetBool("CanBark"));
    OpenCage();
    w->Step();
    EXPECT_TRUE(crane().chaseTuvo);
    const float x0 = Pos("Wolf").x;
    w->Step();
    EXPECT_NEAR(Pos("Wolf").x - x0, 40.f / 30, 1e-3);
    int frames = 0;
    while (crane().canPlayTuvoDieSequence && frames++ < 30)
        w->Step();
    ASSERT_FALSE(crane().canPlayTuvoDieSequence);
    EXPECT_GT(Pos("Wolf").x, 62);
    EXPECT_LT(Pos("Wolf").x, 63 + 40.f / 30);
    const int before = deaths().deathTuvo;
    w->Step(57); // just under 2 s
    EXPECT_EQ(deaths().deathTuvo, before);
    w->Step(3);
    EXPECT_EQ(deaths().deathTuvo, before + 1);
    // The crate comes off: after the respawn the wolf is back in its cage and the gate shut.
    Put("Crate", Vector3(120, 0.7f, 0));
    StepThroughDeath();
    EXPECT_NEAR(Pos("Wolf").x, 55, 1e-4);
    EXPECT_FALSE(crane().chaseTuvo);
    EXPECT_TRUE(crane().canTuvoDie);
    EXPECT_EQ(deaths().deathTuvo, before + 1);
}

TEST_F(Crane, TheSafeLandingOnTheWolfWithinTheTwoSecondsSavesTheDog) {
    BuildWith(WithCrate());
    PinDog(62);
    PinHero(-20, 20);
    w->Step(5);
    OpenCage();
    while (crane().canPlayTuvoDieSequence)
        w->Step();
    // Dropped right over the wolf.
    Put("Safe", Pos("Wolf") + Vector3(0, 3, 0));
    for (int i = 0; i < 30 && !w->Get<wolfSafeHit>("Safe").wolfGotHit; ++i)
        w->Step();
    ASSERT_TRUE(w->Get<wolfSafeHit>("Safe").wolfGotHit);
    w->Step();
    // The run stops where the safe hit it.
    const float hitAt = Pos("Wolf").x;
    w->Step(5);
    EXPECT_FLOAT_EQ(Pos("Wolf").x, hitAt);
    EXPECT_TRUE(w->Get<platform::Animator>("Wolf").GetBool("SafeHit"));
    EXPECT_NEAR(w->Object("Wolf/Root").transform().localPosition().x, 0.07f, 1e-5);
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Safe_Hit_Wolf"), 1);
    const int before = deaths().deathTuvo;
    w->Step(90);
    EXPECT_EQ(deaths().deathTuvo, before);
    EXPECT_FALSE(life().noOneCanSee);
}

TEST_F(Crane, TheHeroCaughtLosesJumpThenInputIsCountedOnceAsEatenAndRespawns) {
    BuildWith(WithCrate());
    PinDog(-20, 20); // the dog off the wolf's level
    PinHero(70);
    w->Step(5);
    OpenCage();
    w->Step(2);
    EXPECT_TRUE(crane().chasePlayer);
    EXPECT_TRUE(w->Get<playerStopper>("Player").disableJump);
    EXPECT_FALSE(w->Get<playerStopper>("Player").disableInput);
    const int eaten = deaths().deathEaten;
    while (crane().canPlayTuvoDieSequence)
        w->Step();
    w->Step();
    EXPECT_TRUE(w->Get<playerStopper>("Player").disableInput);
    EXPECT_EQ(deaths().deathEaten, eaten + 1);
    // A second kill in the same life is not counted.
    crane().canPlayTuvoDieSequence = true;
    PinHero(Pos("Wolf").x + 0.5f);
    w->Step(2);
    EXPECT_EQ(deaths().deathEaten, eaten + 1);
    Put("Crate", Vector3(120, 0.7f, 0));
    StepThroughDeath();
    EXPECT_EQ(deaths().deathEaten, eaten + 1);
    EXPECT_TRUE(crane().canTuvoDie);
    EXPECT_FALSE(crane().chasePlayer);
}

// A kill sequence still waiting when the hero dies of something else would fire in the next life.
TEST_F(Crane, AKillWaitingWhenTheHeroDiesOfSomethingElseDoesNotFireInTheNextLife) {
    BuildWith(WithCrate());
    PinDog(62);
    PinHero(-20, 20);
    w->Step(5);
    OpenCage();
    while (crane().canPlayTuvoDieSequence)
        w->Step();
    Put("Crate", Vector3(120, 0.7f, 0));
    const int tuvo = deaths().deathTuvo;
    life().dieFall = true;
    StepThroughDeath();
    ASSERT_FALSE(life().noOneCanSee);
    PinDog(-20, 20);
    w->Step(90);
    EXPECT_EQ(deaths().deathTuvo, tuvo);
    EXPECT_FALSE(life().noOneCanSee);
}

TEST_F(Crane, AfterADeathTheSafeLiesAtItsStartAtRestAndTheSwitchIsOff) {
    Build();
    w->Step(10);
    const Vector3 start = Pos("Safe");
    MagnetOn();
    w->Step(30);
    ASSERT_TRUE(safe().isKinematic);
    Zapped();
    // A spin given in the blackout is gone by the end of that frame.
    Blackout();
    w->Step();
    ASSERT_TRUE(life().noOneCanSee);
    safe().SetAngularVelocity(Vector3(0, 0, 6));
    w->Step();
    ASSERT_TRUE(life().noOneCanSee);
    EXPECT_LT(safe().angularVelocity().magnitude(), 1e-3f);
    StepThroughBlackout();
    EXPECT_FALSE(w->Get<MagnetSwitch>("MagSwitch").isOn);
    EXPECT_LT(Vector3::Distance(Pos("Safe"), start), 0.05f);
    EXPECT_LT(safe().angularVelocity().magnitude(), 1e-3f);
    EXPECT_EQ(safe().constraints, platform::Freeze::PositionZ);
    EXPECT_FALSE(w->Get<wolfSafeHit>("Safe").wolfGotHit);
    // The blackout re-arms the wolf's breathing in each of its frames; the breath that never stopped is not
    // begun again in each.
    int breaths = 0;
    for (const auto& e : w->Events("audio.start"))
        breaths += e.data["path"] == "event:/Environment/EMY_Dog_Cage_Idle";
    EXPECT_EQ(breaths, 1);
}

TEST_F(Crane, TheCameraZoneIsOnOnlyWhileTheDogIsOnTheWolfsLevelAndThePlateIsPressed) {
    BuildWith(WithCrate());
    auto& zone = w->Get<platform::BoxCollider>("CamZone");
    struct Case {
        float dogY;
        bool crate;
        bool on;
    };
    for (const Case c : {Case{20, true, false}, Case{1, false, false}, Case{1, true, true}}) {
        PinDog(30, c.dogY);
        Put("Crate", Vector3(c.crate ? 80 : 120, 0.7f, 0));
        w->Step(10);
        EXPECT_EQ(zone.enabled(), c.on) << c.dogY << " " << c.crate;
    }
}

} // namespace

namespace {

TEST_F(Crane, TheSafesPathTriggersKeepTheSafeFlagAndThudOnTheFloor) {
    BuildWith(CraneScene() + R"(,
      {"name": "Register", "position": [60, 3, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "safeRegister"}]},
      {"name": "Thud", "position": [70, 3, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "safeHitAudio", "safehit": "Thud"},
        {"type": "AudioSource", "clip": "door_slam"}]},
      {"name": "Slab", "tag": "Floor", "position": [90, 3, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 1]}]})");
    auto& reg = w->Get<safeRegister>("Register");
    w->Get<platform::Rigidbody>("Safe").isKinematic = true;
    Put("Safe", Vector3(60, 3, 0));
    w->Step(2);
    EXPECT_TRUE(reg.canpickupsafe);
    Put("Safe", Vector3(40, 0.5f, 0));
    w->Step(2);
    EXPECT_FALSE(reg.canpickupsafe);
    EXPECT_EQ(Clips("Thud"), 0);
    Put("Slab", Vector3(70, 3, 0));
    w->Step(2);
    EXPECT_EQ(Clips("Thud"), 1);
}

} // namespace

namespace {

// The older dog cage under the magnet: the dog, found as "Tuvo", beside its switch and "Grab" send it up;
// at the receiver it hangs from the magnet; "Grab" again lets it fall.
TEST_F(Crane, TheOlderCageRisesToTheMagnetHangsThereAndDropsOnTheNextGrab) {
    BuildWith(R"({"name": "magnet", "position": [60, 12, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
      {"name": "Tuvo", "position": [52, 1, 0]},
      {"name": "CageSwitch", "position": [50, 1, 0]},
      {"name": "Pulley", "position": [60, 3, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}, {"type": "liftChecker"}]},
      {"name": "Receiver", "tag": "cageReceiver", "position": [60, 8, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]}]},
      {"name": "Cage", "position": [60, 3, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 1]},
        {"type": "Cage", "CageSwitch": "CageSwitch", "sensor": "Sensor", "pulley": "Pulley", "speed": 10}],
       "children": [{"name": "Marker", "tag": "cageIdentifier", "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]}]},
      {"name": "Sensor"})");
    auto& cage = w->Get<Cage>("Cage");
    w->Step(2);
    ASSERT_TRUE(w->Get<liftChecker>("Pulley").canlift);
    InputDriver device(*w, InputDriver::Source::Device);
    device.KeyDown("g");
    w->Step();
    device.KeyUp("g");
    EXPECT_TRUE(cage.pickitup);
    EXPECT_FLOAT_EQ(w->Object("Sensor").transform().localScale().x, 1.5f);
    for (int i = 0; i < 60 && !cage.arrived; ++i)
        w->Step();
    ASSERT_TRUE(cage.arrived);
    EXPECT_FALSE(cage.pickitup);
    EXPECT_FLOAT_EQ(w->Object("Sensor").transform().localScale().x, 0);
    EXPECT_NE(w->Object("Cage").GetComponent<platform::HingeJoint>(), nullptr);
    // Its marker left the pulley on the way up; with the lift check held again, "Grab" lets the cage go.
    w->Get<liftChecker>("Pulley").canlift = true;
    device.KeyDown("g");
    w->Step();
    device.KeyUp("g");
    EXPECT_FALSE(cage.arrived);
    EXPECT_FLOAT_EQ(w->Get<platform::Rigidbody>("Cage").mass, 50);
}

} // namespace
