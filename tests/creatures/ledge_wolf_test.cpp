// The ledge wolf and its bite volume: standing up for the hero or the sheep, the walk to the ledge's edge,
// the turn and the chases, the catch and the eating of the hero and of the wolf-sheep, the levitation cut
// after a sheep is caught, the sound latches and the world reset.
#include <gtest/gtest.h>

#include "creatures/wolfHit.h"
#include "creatures/wolfSheep.h"
#include "hero/Checkpoint.h"
#include "hero/GrabPickups.h"
#include "hero/PickupScript.h"
#include "hero/playerStopper.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"
#include "platform/storage/Preferences.h"
#include "tests/world/PlateScene.h"

using platetest::At;

namespace {

constexpr float kWolfX = 50;
constexpr float kFrame = 1.f / 30;

// The wolf lies at x = 50 on the hero's level. Its bite volume (a sphere of radius 1.2, with a box out of
// reach above) is at its jaws, 1 to its left. The ledge's edge is at x = 44, the chase
// ends at x = 80, it eats at x = 20 or, after a chase, at x = 78 (where the hero is snapped and the
// wolf eases to 104 - 26). The wolf-sheep waits pinned 90 to its left, the checkpoint beyond it at
// x = 70; the world reset puts the sheep back there. The hero's caught pose is on an animator of his own
// figure.
std::string WolfScene() {
    const std::string wolfAnimator = R"({"type": "Animator", "controller": {
        "parameters": [{"name": "Reset"}, {"name": "StandUp"}, {"name": "TurnAround"}, {"name": "Attack"}],
        "layers": [{"name": "Base",
          "states": [{"name": "Idle"}, {"name": "StandUp", "length": 0.5, "loop": false}, {"name": "Sniff"},
                     {"name": "Run"}, {"name": "AttackLeft", "length": 0.5, "loop": false}, {"name": "EatingLeft"},
                     {"name": "AttackRight", "length": 0.3, "loop": false}, {"name": "EatingRight"}],
          "transitions": [
            {"from": "any", "to": "Idle", "duration": 0, "conditions": [{"parameter": "Reset"}]},
            {"from": "Run", "to": "AttackRight", "duration": 0, "conditions": [{"parameter": "Attack"}]},
            {"from": "Idle", "to": "AttackLeft", "duration": 0, "conditions": [{"parameter": "Attack"}]},
            {"from": "StandUp", "to": "AttackLeft", "duration": 0, "conditions": [{"parameter": "Attack"}]},
            {"from": "Sniff", "to": "AttackLeft", "duration": 0, "conditions": [{"parameter": "Attack"}]},
            {"from": "Idle", "to": "Run", "duration": 0, "conditions": [{"parameter": "TurnAround"}]},
            {"from": "StandUp", "to": "Run", "duration": 0, "conditions": [{"parameter": "TurnAround"}]},
            {"from": "Sniff", "to": "Run", "duration": 0, "conditions": [{"parameter": "TurnAround"}]},
            {"from": "Idle", "to": "StandUp", "duration": 0, "conditions": [{"parameter": "StandUp"}]},
            {"from": "StandUp", "to": "Sniff", "duration": 0, "hasExitTime": true, "exitTime": 1},
            {"from": "AttackLeft", "to": "EatingLeft", "duration": 0, "hasExitTime": true, "exitTime": 1},
            {"from": "AttackRight", "to": "EatingRight", "duration": 0, "hasExitTime": true, "exitTime": 1}]}]}})";
    return R"({"name": "LedgeWolf", "position": )" + At(kWolfX, 1) + R"(, "components": [
        {"type": "wolfSheep", "wolf": "Wolf", "wolfanimator": "Wolf", "wolfEndPos": "WolfEnd",
         "wolfChasePos": "WolfChase", "wolfCollider": "Wolf/wolfHit", "playerWolfPos": "PlayerWolfPos",
         "wolfEatPos": "WolfEat", "wolfMouth": "Wolf/Mouth", "wolfBody": "Wolf", "wolfEatRightPos": "WolfEatRight",
         "sheep": "WolfSheep", "grabBox": "grabBox", "sheepEnergy": "WolfSheep/Energy",
         "myCheckpoint": "CheckPoint9"}]},
      {"name": "Wolf", "position": )" +
           At(kWolfX, 1) + R"(, "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, )" +
           wolfAnimator + R"(],
       "children": [
        {"name": "Mouth", "position": [-1, 0, 0]},
        {"name": "wolfHit", "layer": 2, "position": [-1, 0, 0], "components": [
          {"type": "SphereCollider", "isTrigger": true, "radius": 1.2},
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 6, 0], "size": [0.5, 0.5, 0.5]},
          {"type": "wolfHit", "wolfScene": "LedgeWolf", "playeranim": "Player/Figure"}]}]},
      {"name": "WolfEnd", "position": [44, 1, 0]},
      {"name": "WolfChase", "position": [80, 1, 0]},
      {"name": "WolfEat", "position": [20, 1, 0]},
      {"name": "WolfEatRight", "position": [78, 1, 0]},
      {"name": "PlayerWolfPos", "position": [104, 1, 0]},
      {"name": "WolfSheep", "tag": "Pickup", "layer": 8, "position": [-40, 1, 0], "components": [
        {"type": "Rigidbody", "constraints": 126}, {"type": "CapsuleCollider", "radius": 0.5, "height": 1.2},
        {"type": "PickupScript", "issheep": true, "respawnDistance": 1000},
        {"type": "reset", "sheep": true, "defaultobject": false}],
       "children": [{"name": "Energy"}]},
      {"name": "CheckPoint9", "tag": "Respawn", "layer": 2, "position": [70, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1, 6, 6]}, {"type": "Checkpoint"}]})";
}

class LedgeWolf : public platetest::Level {
protected:
    void SetUp() override {
        hazardtest::Options o;
        o.hero.heroChildren = R"(, {"name": "Figure", "components": [{"type": "Animator", "controller": {
            "parameters": [{"name": "OnFire"}]}}]})";
        Build(WolfScene(), o);
    }
    wolfSheep& wolf() { return w->Get<wolfSheep>("LedgeWolf"); }
    wolfHit& bite() { return w->Get<wolfHit>("Wolf/wolfHit"); }
    platform::Animator& anim() { return w->Get<platform::Animator>("Wolf"); }
    std::string State() { return anim().currentStateName(0); }
    float WolfX() { return Pos("Wolf").x; }
    // Holds a body where it is put: no fall, no push.
    void Pin(const std::string& path, float x, float y = 1) {
        w->Object(path).Need<platform::Rigidbody>().constraints = platform::Freeze::All;
        Put(path, Vector3(x, y, 0));
    }
    void PinHero(float x, float y = 1) { Pin("Player", x, y); }
    void PinSheep(float x, float y = 1) { Pin("WolfSheep", x, y); }
    // The hero out of everyone's way, and the wolf lying at its start.
    void HeroAway() { PinHero(-30); }
    // A blackout, with the hero kept out of the wolf's way; the sheep's own reset puts it back at its start.
    void StepThroughBlackoutAway() {
        Blackout();
        w->Step();
        HeroAway();
        for (int i = 0; i < 90 && life().noOneCanSee; ++i)
            w->Step();
        ASSERT_FALSE(life().noOneCanSee);
    }
    void StepThroughDeath() {
        int i = 0;
        while (!life().noOneCanSee && i++ < 300)
            w->Step();
        while (life().noOneCanSee && i++ < 300)
            w->Step();
    }
    int Stand() { return OneShots("event:/Environment/EMY_Dog_Stand"); }
    PickupScript& handle() { return w->Get<PickupScript>("WolfSheep"); }
    platform::Rigidbody& sheepBody() { return w->Get<platform::Rigidbody>("WolfSheep"); }
};

TEST_F(LedgeWolf, StandsUpForTheHeroWithinTwentyToItsLeftOrAnywhereRightOrForTheSheepWithinSeventy) {
    struct Case {
        const char* what;
        float heroX, sheepAway;
        bool stands;
    };
    for (const Case c :
         {Case{"hero 19 left", kWolfX - 19, 90, true}, Case{"hero 21 left", kWolfX - 21, 90, false},
          Case{"hero right", kWolfX + 40, 90, true}, Case{"sheep 69", kWolfX - 21, 69, true},
          Case{"sheep 71", kWolfX - 21, 71, false}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        PinSheep(kWolfX - c.sheepAway);
        PinHero(c.heroX);
        w->Step(5);
        EXPECT_EQ(!wolf().wolfIdle, c.stands);
        EXPECT_EQ(anim().GetBool("StandUp"), c.stands);
        EXPECT_EQ(Stand(), c.stands ? 1 : 0);
        EXPECT_EQ(Starts("event:/Environment/EMY_Dog_Sniffing"), c.stands ? 1 : 0);
        if (!c.stands) {
            EXPECT_EQ(State(), "Idle");
            EXPECT_FLOAT_EQ(WolfX(), kWolfX);
        }
    }
}

TEST_F(LedgeWolf, TheStandingWolfWalksToTheLedgesEdgeAtFiftyAndSniffsThere) {
    PinHero(kWolfX - 15);
    w->Step();
    EXPECT_TRUE(wolf().wolfUp);
    EXPECT_NEAR(WolfX(), kWolfX - 50 * kFrame, 1e-4);
    w->Step();
    EXPECT_NEAR(WolfX(), kWolfX - 100 * kFrame, 1e-4);
    w->Step(30);
    EXPECT_FLOAT_EQ(WolfX(), 44);
    EXPECT_EQ(State(), "Sniff");
    EXPECT_EQ(Stand(), 1);
    EXPECT_EQ(Starts("event:/Environment/EMY_Dog_Sniffing"), 1);
}

TEST_F(LedgeWolf, TheHeroMoreThanTenRightAndLessThanTenAboveTurnsItUnlessHeHasEnteredTheCheckpoint) {
    struct Case {
        const char* what;
        float right, above;
        bool turns;
    };
    for (const Case c :
         {Case{"10.5 right", 10.5f, 0, true}, Case{"9.5 right", 9.5f, 0, false},
          Case{"10.5 right, 9.9 above", 10.5f, 9.9f, true}, Case{"10.5 right, 10 above", 10.5f, 10, false}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        PinHero(kWolfX + c.right, 1 + c.above);
        w->Step();
        EXPECT_EQ(wolf().wolfChase, c.turns);
        EXPECT_EQ(anim().GetBool("TurnAround"), c.turns);
        EXPECT_EQ(Starts("event:/Environment/EMY_Dog_Leave_Ledge"), c.turns ? 1 : 0);
    }
    // The chase runs to its marker at 40.
    SetUp();
    PinHero(kWolfX + 10.5f, 12);
    w->Step(); // stood up, still too high to turn it
    PinHero(kWolfX + 25, 1);
    w->Step(2);
    ASSERT_TRUE(wolf().wolfChase);
    const float x = WolfX();
    w->Step();
    EXPECT_NEAR(WolfX() - x, 40 * kFrame, 1e-4);
    EXPECT_EQ(Stops("event:/Environment/EMY_Dog_Sniffing"), 1);
    // Once the hero has been through the checkpoint beyond it, he never turns it.
    SetUp();
    PinHero(70);
    w->Step();
    ASSERT_TRUE(w->Get<Checkpoint>("CheckPoint9").playerEntered);
    PinHero(kWolfX + 10.5f);
    w->Step(20);
    EXPECT_FALSE(wolf().wolfChase);
    EXPECT_FALSE(anim().GetBool("TurnAround"));
}

TEST_F(LedgeWolf, AHeroCaughtByTheStandingWolfIsHeldKilledCountedOnceAndCarriedToTheEatingPlace) {
    PinHero(kWolfX - 1.5f);
    w->Step();
    ASSERT_TRUE(bite().hitPlayer);
    EXPECT_EQ(deaths().deathEaten, 1);
    EXPECT_EQ(platform::Preferences::GetInt("deathEaten"), 1);
    EXPECT_EQ(hazardtest::Analytics(*w, "GameOver").size(), 1u);
    // The bite lets go of the sheep and cuts the levitation in the same frame.
    EXPECT_FALSE(handle().enabled());
    EXPECT_FALSE(w->Get<platform::CapsuleCollider>("WolfSheep").enabled());
    EXPECT_FALSE(w->Object("WolfSheep/Energy").activeSelf());
    EXPECT_TRUE(wolf().wolfEatLeft);
    EXPECT_TRUE(w->Get<playerStopper>("Player").disableInput);
    EXPECT_TRUE(w->Get<platform::Animator>("Player/Figure").GetBool("OnFire"));
    // The request is taken at once: the life controller comes after the bite volume.
    EXPECT_FALSE(bite().killPlayer);
    EXPECT_FALSE(life().dieFallWolf);
    EXPECT_TRUE(life().canDie);
    // Carried in the jaws while more than 5 from the eating place, then drawn to 2 right of it at up to 99.
    bool drawn = false;
    for (int i = 0; i < 25; ++i) {
        const Vector3 before = Pos("Player");
        const float wolfBefore = WolfX();
        w->Step();
        EXPECT_NEAR(WolfX(), std::max(20.f, wolfBefore - 40 * kFrame), 1e-3);
        const Vector3 eatAt(20, 1, 0);
        if (Vector3::Distance(before, eatAt) > 5) {
            EXPECT_NEAR(Pos("Player").x, WolfX() - 1, 1e-3);
        } else {
            drawn = true;
            EXPECT_LE(Vector3::Distance(before, Pos("Player")), 99 * kFrame + 1e-3);
            EXPECT_LE(Vector3::Distance(Pos("Player"), Vector3(22, 1, 0)),
                      std::max(0.f, Vector3::Distance(before, Vector3(22, 1, 0)) - 99 * kFrame) + 1e-3);
        }
    }
    EXPECT_TRUE(drawn);
    EXPECT_NEAR(Pos("Player").x, 22, 1e-3);
    EXPECT_EQ(OneShots("event:/Environment/EMY_Dog_Attack"), 1);
    EXPECT_EQ(State(), "EatingLeft");
    EXPECT_EQ(Starts("event:/Environment/EMY_Dog_Eating_Start"), 1);
    StepThroughDeath();
    // In the blackout the wolf lets go of him for good: no second entry, no second death.
    EXPECT_EQ(deaths().deathEaten, 1);
    EXPECT_FALSE(life().canDie);
    EXPECT_GE(Stops("event:/Environment/EMY_Dog_Eating_Start"), 1);
    EXPECT_FALSE(bite().hitPlayer);
    EXPECT_FALSE(w->Get<playerStopper>("Player").disableInput);
}

TEST_F(LedgeWolf, EveryEntryOfTheHerosBodyCountsAnotherEatenDeath) {
    PinHero(kWolfX - 1.5f);
    w->Step();
    ASSERT_EQ(deaths().deathEaten, 1);
    // Out of the bite for a step: the wolf puts him back in its jaws, and he enters it again.
    PinHero(-30);
    w->Step(3);
    EXPECT_EQ(deaths().deathEaten, 2);
    EXPECT_EQ(platform::Preferences::GetInt("deathEaten"), 2);
    EXPECT_EQ(hazardtest::Analytics(*w, "GameOver").size(), 2u);
}

TEST_F(LedgeWolf, AHeroCaughtInTheChaseIsSnappedOnceToTheRightHandJawsAndTheWolfEasesToItsMarker) {
    PinHero(kWolfX + 10.5f);
    int i = 0;
    while (!bite().hitPlayer && i++ < 60)
        w->Step();
    ASSERT_TRUE(bite().hitPlayer);
    EXPECT_EQ(deaths().deathEaten, 1);
    EXPECT_TRUE(wolf().wolfEatRight);
    EXPECT_FALSE(wolf().wolfChase);
    EXPECT_LT(Vector3::Distance(Pos("Player"), Vector3(78, 1, 0)), 1e-4f);
    // min(1, 40 x frame time) is 1 at 30 frames a second: the wolf is there at once.
    EXPECT_FLOAT_EQ(WolfX(), 104 - 26);
    PinHero(70);
    w->Step(10);
    EXPECT_LT(Vector3::Distance(Pos("Player"), Vector3(70, 1, 0)), 1e-4f);
    EXPECT_FLOAT_EQ(WolfX(), 78);
    EXPECT_EQ(State(), "EatingRight");
    EXPECT_EQ(deaths().deathEaten, 1);
    EXPECT_EQ(OneShots("event:/Environment/EMY_Dog_Attack"), 1);
    EXPECT_EQ(Stops("event:/Environment/EMY_Dog_Leave_Ledge"), 1);
}

TEST_F(LedgeWolf, WhileItChasesTheSheepTheHeroWalksThroughItsBiteUnharmed) {
    struct Case {
        const char* what;
        float right, above;
        bool turns;
    };
    for (const Case c : {Case{"20.5 right", 20.5f, 0, true}, Case{"19.5 right", 19.5f, 0, false},
                         Case{"20.5 right, 20 above", 20.5f, 20, false}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        HeroAway();
        PinSheep(kWolfX + c.right, 1 + c.above);
        w->Step();
        EXPECT_EQ(wolf().chaseSheep, c.turns);
        EXPECT_EQ(anim().GetBool("TurnAround"), c.turns);
    }
    SetUp();
    HeroAway();
    PinSheep(kWolfX + 30);
    w->Step(2);
    ASSERT_TRUE(wolf().chaseSheep);
    PinHero(WolfX());
    w->Step(3);
    EXPECT_FALSE(bite().hitPlayer);
    EXPECT_EQ(deaths().deathEaten, 0);
    EXPECT_FALSE(w->Get<playerStopper>("Player").disableInput);
    EXPECT_FALSE(life().canDie);
}

TEST_F(LedgeWolf, ASheepCaughtInTheChaseIsHeldFrozenUprightBesideTheRightHandJaws) {
    HeroAway();
    PinSheep(kWolfX + 22);
    sheepBody().constraints = 0;
    sheepBody().useGravity = false;
    w->Object("WolfSheep").transform().SetRotation(Quaternion::Euler(0, 0, 40));
    int i = 0;
    while (!bite().killSheep && i++ < 60)
        w->Step();
    ASSERT_TRUE(bite().killSheep);
    EXPECT_TRUE(wolf().wolfEatSheepRight);
    EXPECT_FALSE(wolf().chaseSheep);
    EXPECT_LT(Vector3::Distance(Pos("WolfSheep"), Vector3(74, 3, 0)), 1e-4f);
    EXPECT_EQ(sheepBody().constraints, platform::Freeze::All);
    EXPECT_LT(Quaternion::Angle(w->Object("WolfSheep").transform().rotation(), Quaternion::identity()),
              1e-3f);
    // Eating the sheep keeps it from turning for the hero.
    PinHero(WolfX() + 15);
    w->Step(5);
    EXPECT_FALSE(wolf().wolfChase);
    EXPECT_FALSE(bite().hitPlayer);
}

TEST_F(LedgeWolf, ASheepCaughtStandingHangsInTheJawsUntilNearTheEatingPlaceThenSitsThereUpright) {
    HeroAway();
    auto* spring = w->Object("WolfSheep").AddComponent<platform::SpringJoint>();
    ASSERT_TRUE(spring);
    w->Step();
    PinSheep(kWolfX);
    w->Step();
    ASSERT_TRUE(bite().killSheep);
    ASSERT_TRUE(bite().hitSheep);
    EXPECT_TRUE(wolf().wolfEatSheepLeft);
    EXPECT_FALSE(handle().enabled());
    EXPECT_FALSE(w->Get<platform::CapsuleCollider>("WolfSheep").enabled());
    EXPECT_FLOAT_EQ(sheepBody().angularDrag, 20);
    EXPECT_FALSE(w->Object("WolfSheep/Energy").activeSelf());
    EXPECT_TRUE(wolf().ateSheep);
    w->Step();
    EXPECT_EQ(w->Object("WolfSheep").GetComponent<platform::SpringJoint>(), nullptr);
    // Both of the bite's colliders go off.
    EXPECT_FALSE(w->Get<platform::SphereCollider>("Wolf/wolfHit").enabled());
    EXPECT_FALSE(w->Get<platform::BoxCollider>("Wolf/wolfHit").enabled());
    const Vector3 eatAt(20, 1, 0);
    bool stuck = false;
    for (int i = 0; i < 40; ++i) {
        const bool wasNear = Vector3::Distance(Pos("WolfSheep"), eatAt) < 9;
        w->Step();
        if (wolf().stickSheep) {
            stuck = true;
            EXPECT_LT(Vector3::Distance(Pos("WolfSheep"), eatAt + Vector3(0.5f, 1.9f, 0)), 1e-4f);
            EXPECT_LT(
                Quaternion::Angle(w->Object("WolfSheep").transform().rotation(), Quaternion::identity()),
                1e-3f);
        } else {
            EXPECT_FALSE(wasNear);
            EXPECT_NEAR(Pos("WolfSheep").x, WolfX() - 1, 1e-3);
        }
    }
    EXPECT_TRUE(stuck);
    EXPECT_FLOAT_EQ(WolfX(), 20);
    EXPECT_EQ(State(), "EatingLeft");
    EXPECT_EQ(Starts("event:/Environment/EMY_Dog_Eat_Sheep"), 1);
    EXPECT_EQ(Starts("event:/Environment/EMY_Dog_Eating_Start"), 0);
    EXPECT_EQ(OneShots("event:/Environment/EMY_Dog_Attack"), 1);
}

TEST_F(LedgeWolf, AfterTheSheepIsCaughtTheLevitationIsCutInEveryFrameForTwoSeconds) {
    HeroAway();
    w->Step();
    PinSheep(kWolfX);
    auto& grab = w->Get<GrabPickups>("grabBox");
    w->Step();
    ASSERT_TRUE(bite().hitSheep);
    const double caught = w->time();
    while (w->time() < caught + 2 - 1.5 * kFrame) {
        grab.isRaycastLifting = true;
        grab.shootEnergy = true;
        w->Step();
        EXPECT_FALSE(grab.isRaycastLifting);
        EXPECT_FALSE(grab.shootEnergy);
        ASSERT_TRUE(bite().hitSheep);
    }
    w->Step(2);
    EXPECT_FALSE(bite().hitSheep);
    EXPECT_TRUE(bite().killSheep);
}

TEST_F(LedgeWolf, WhileItHoldsACaughtHeroTheSheepNeitherTurnsItNorIsBitten) {
    PinHero(kWolfX - 1.5f);
    w->Step();
    ASSERT_TRUE(bite().hitPlayer);
    PinSheep(kWolfX + 30);
    w->Step();
    EXPECT_FALSE(wolf().chaseSheep);
    EXPECT_FALSE(anim().GetBool("TurnAround"));
    // The bite let go of the sheep: without its capsule it passes through the jaws.
    PinSheep(WolfX() - 1);
    w->Step(2);
    EXPECT_FALSE(bite().killSheep);
    EXPECT_FALSE(wolf().wolfEatSheepLeft);
    EXPECT_FALSE(wolf().wolfEatSheepRight);
    EXPECT_FALSE(handle().enabled());
}

TEST_F(LedgeWolf, TheWorldResetLaysTheWolfDownAtItsStartAndGivesTheSheepBack) {
    HeroAway();
    w->Step();
    PinSheep(kWolfX);
    w->Step(40);
    ASSERT_NE(WolfX(), kWolfX);
    StepThroughBlackoutAway();
    EXPECT_FLOAT_EQ(WolfX(), kWolfX);
    EXPECT_TRUE(wolf().wolfIdle);
    for (bool f : {wolf().wolfUp, wolf().wolfChase, wolf().chaseSheep, wolf().ateSheep, wolf().wolfEatLeft,
                   wolf().wolfEatRight, wolf().wolfEatSheepLeft, wolf().wolfEatSheepRight, wolf().stickSheep})
        EXPECT_FALSE(f);
    EXPECT_EQ(State(), "Idle");
    for (const char* b : {"StandUp", "TurnAround", "Attack"})
        EXPECT_FALSE(anim().GetBool(b)) << b;
    EXPECT_TRUE(handle().enabled());
    EXPECT_TRUE(w->Get<platform::CapsuleCollider>("WolfSheep").enabled());
    EXPECT_FLOAT_EQ(sheepBody().angularDrag, 0.05f);
    EXPECT_FALSE(bite().killSheep);
    // The sphere is back; the box stays off for the rest of the scene.
    EXPECT_TRUE(w->Get<platform::SphereCollider>("Wolf/wolfHit").enabled());
    EXPECT_FALSE(w->Get<platform::BoxCollider>("Wolf/wolfHit").enabled());
    // Neither the sheep's energy nor its freeze come back.
    EXPECT_FALSE(w->Object("WolfSheep/Energy").activeSelf());
    EXPECT_GE(Stops("event:/Environment/EMY_Dog_Eat_Sheep"), 1);
    // "Reset" goes once the wolf lies again.
    w->Step();
    EXPECT_FALSE(anim().GetBool("Reset"));
}

TEST_F(LedgeWolf, TheSoundLatches) {
    const char* idle = "event:/Environment/EMY_Dog_Ambiance";
    const char* leave = "event:/Environment/EMY_Dog_Leave_Ledge";
    // Stood up by the hero out of its reach above it, then turned by him on its level.
    auto turn = [&] {
        PinHero(kWolfX + 10.5f, 12);
        w->Step();
        PinHero(kWolfX + 40, 1);
        w->Step(3);
        ASSERT_TRUE(wolf().wolfChase);
    };
    // The idle ambience plays once while it lies, and not again in the next life.
    EXPECT_EQ(OneShots(idle), 1);
    // A turn starts the ledge-leaving sound; without an attack cue a turn in the next life does not.
    turn();
    EXPECT_EQ(Starts(leave), 1);
    EXPECT_EQ(Stand(), 1);
    StepThroughBlackoutAway();
    EXPECT_EQ(OneShots(idle), 1);
    turn();
    EXPECT_EQ(Starts(leave), 1);
    EXPECT_EQ(Stand(), 2);
    // An eaten sheep re-arms the idle ambience; the attack cue, once a life, re-arms the ledge-leaving sound.
    StepThroughBlackoutAway();
    PinSheep(kWolfX);
    w->Step(3);
    ASSERT_TRUE(wolf().wolfEatSheepLeft);
    w->Step(20);
    EXPECT_EQ(OneShots("event:/Environment/EMY_Dog_Attack"), 1);
    EXPECT_EQ(Starts("event:/Environment/EMY_Dog_Eat_Sheep"), 1);
    StepThroughBlackoutAway();
    EXPECT_EQ(OneShots(idle), 2);
    turn();
    EXPECT_EQ(Starts(leave), 2);
}

} // namespace
