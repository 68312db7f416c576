// The first boss's arena: the plates, gear arms, gears and flaps of the controller's frame, the rocks
// drawn in depth through the open flaps to hit the head, the laser's kill zone by the marker's height, the
// rock rain of a laugh, the last boulder's creep and crash, and the entry trigger with its gates.
#include <gtest/gtest.h>

#include "creatures/bossOne.h"
#include "creatures/bossOneLaser.h"
#include "creatures/bossOneRockScript.h"
#include "creatures/bossOneStarter.h"
#include "creatures/keepMoving.h"
#include "creatures/rockShake.h"
#include "flow/SmoothCameraFollow.h"
#include "hero/Checkpoint.h"
#include "hero/withoutdying.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "tests/creatures/BossOneScene.h"

namespace {

using bossonetest::kHeadY;
using bossonetest::kHeadZ;
using bossonetest::kX;
using platetest::At;

constexpr float kFrame = 1.f / 30;

// The laser rig, the rain and the last boulder, beside the boss.
std::string ArenaExtras(int numToSpawn, const std::string& boulderKeys) {
    return R"({"name": "LaserRig", "position": [30, 2, 0], "components": [
      {"type": "bossOneLaser", "smokeyEye": "SmokeyEye", "laserSmoke": "LaserSmoke", "laserMarker": "LaserMarker",
       "animator": "BossOne", "laserKill": "LaserKill"}]},
    {"name": "SmokeyEye", "components": [{"type": "ParticleSystem"}]},
    {"name": "LaserSmoke", "components": [{"type": "ParticleSystem"}]},
    {"name": "LaserMarker", "position": [30, 20, 0]},
    {"name": "LaserKill", "layer": 2, "position": [30, 40, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "killbox", "bossLaser": true}]},
    {"name": "Rain", "position": )" +
           At(kX - 1885, 30 - 55, 0) + R"(, "components": [
      {"type": "rockShake", "numToSpawn": )" +
           std::to_string(numToSpawn) + R"(, "Bigrock": "RainTemplates/Bigrock",
       "Littlerock": "RainTemplates/Littlerock", "bossScene": "BossOne"}]},
    {"name": "RainTemplates", "active": false, "children": [
      {"name": "Bigrock", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1, 1, 1]}]},
      {"name": "Littlerock", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]},
    {"name": "BoulderFloor", "tag": "FloorsWalls", "position": [70, 1, 0], "components": [
      {"type": "BoxCollider", "size": [4, 1, 40]}]},
    {"name": "LastBoulder", "position": [70, 3, 0], "components": [
      {"type": "Rigidbody", "constraints": 112}, {"type": "BoxCollider", "size": [1, 1, 1]},
      {"type": "keepMoving")" +
           boulderKeys + R"(}]})";
}

class Arena : public platetest::Level {
protected:
    void SetUp() override { Make(); }
    void Make(const std::string& more = "", int numToSpawn = 3, const std::string& boulderKeys = "",
              const std::string& rockKeys = R"(, "respawnDist": 200)") {
        BuildWith(bossonetest::BossObjects(rockKeys) + "," + ArenaExtras(numToSpawn, boulderKeys) +
                  (more.empty() ? "" : "," + more));
    }
    bossOne& boss() { return w->Get<bossOne>("BossOne"); }
    platform::Animator& anim() { return w->Get<platform::Animator>("BossOne"); }
    Quaternion Rot(const std::string& path) { return w->Object(path).transform().rotation(); }
    // The angle of an object's rotation about the back axis, in (-180, 180].
    float AboutBack(const std::string& path) {
        const Vector3 up = Rot(path) * Vector3::up();
        return std::atan2(up.x, up.y) * 180 / 3.14159265f; // +90 about -z takes up to +x
    }
    // The turn from a to b about the back axis, in (-180, 180].
    static float Turned(float a, float b) {
        float d = b - a;
        while (d > 180)
            d -= 360;
        while (d <= -180)
            d += 360;
        return d;
    }
    static std::string Crate(const std::string& name, float x) {
        return platetest::Weight(name, "Pushable", x, 0.7f, 5);
    }
    void Pin(const std::string& path, const Vector3& at) {
        w->Object(path).Need<platform::Rigidbody>().constraints = platform::Freeze::All;
        Put(path, at);
    }
};

TEST_F(Arena, TheMiddlePlateOpensTheFlapsOnlyWithBothSideGearsStrictlyWithinOneOfHome) {
    struct Case {
        const char* what;
        float offset; // of the left gear from home, in x
        bool opens;
    };
    for (const Case c :
         {Case{"home", 0, true}, Case{"0.99 away", 0.99f, true}, Case{"1.01 away", 1.01f, false}}) {
        SCOPED_TRACE(c.what);
        Make(Crate("Crate", kX));
        auto& b = boss();
        Transform& gear = w->Object("GearMoverLeft/LeftGear").transform();
        gear.SetPosition(b.leftGearPos + Vector3(c.offset, 0, 0));
        w->Step(10);
        ASSERT_TRUE(plate("ButtonTwo").ison);
        EXPECT_EQ(b.openFlaps, c.opens);
        EXPECT_EQ(OneShots("event:/Boss01/ENV_Switch_Fail"), 1); // the press sound, opened or not
    }
}

TEST_F(Arena, AnOuterPlateSwingsItsArmAndGearAwaySoTheMiddlePlateOpensNothing) {
    Make(Crate("Crate", kX) + "," + Crate("Crate1", kX - 15));
    auto& b = boss();
    w->Step(30);
    ASSERT_TRUE(plate("ButtonOne").ison);
    EXPECT_NEAR(AboutBack("GearMoverLeft"), 90, 0.5);
    EXPECT_NEAR(std::abs(AboutBack("GearMoverRight")), 180, 0.5);
    EXPECT_FALSE(b.openFlaps);
    EXPECT_EQ(OneShots("event:/Boss01/ENV_Switch_Fail"), 2);
    // Taking the crate off swings the arm back and plays the release sound once; the flaps then open.
    Put("Crate1", Vector3(kX - 25, 0.7f, 0));
    w->Step(40);
    EXPECT_NEAR(std::abs(AboutBack("GearMoverLeft")), 180, 0.5);
    EXPECT_EQ(OneShots("event:/Boss01/ENV_Boss_Plate_Close"), 1);
    EXPECT_TRUE(b.openFlaps);
    // The middle plate has no release sound.
    Put("Crate", Vector3(kX + 7, 0.7f, 0));
    w->Step(10);
    EXPECT_EQ(OneShots("event:/Boss01/ENV_Boss_Plate_Close"), 1);
}

TEST_F(Arena, TheFlapsSwingToHalfTurnAndBackWhileTheGearsSpinOneWayThenTheOther) {
    Make(Crate("Crate", kX));
    auto& b = boss();
    EXPECT_NEAR(AboutBack("LeftFlap"), 90, 1e-3);
    EXPECT_NEAR(AboutBack("RightFlap"), -90, 1e-3);
    while (!b.openFlaps)
        w->Step();
    const float gear0 = AboutBack("MainGear"), left0 = AboutBack("GearMoverLeft/LeftGear");
    w->Step();
    ASSERT_TRUE(b.gearsInMotion);
    // While opening the side gears turn +100 degrees a second about their forward axis, the main one -100.
    EXPECT_NEAR(Turned(gear0, AboutBack("MainGear")), 100 * kFrame, 1e-2);
    EXPECT_NEAR(Turned(left0, AboutBack("GearMoverLeft/LeftGear")), -100 * kFrame, 1e-2);
    w->StepSeconds(3);
    EXPECT_NEAR(std::abs(AboutBack("LeftFlap")), 180, 0.2);
    EXPECT_NEAR(std::abs(AboutBack("RightFlap")), 180, 0.2);
    EXPECT_FALSE(b.gearsInMotion); // the detect point is at its end marker
    const float still = AboutBack("MainGear");
    w->Step(3);
    EXPECT_FLOAT_EQ(AboutBack("MainGear"), still);
    // Closing: back to the start rotation, the gears the other way while the flaps travel.
    Put("Crate", Vector3(kX + 7, 0.7f, 0));
    w->Step(5); // the detect point leaves its end marker after a few frames
    ASSERT_FALSE(b.openFlaps);
    ASSERT_TRUE(b.gearsInMotion);
    const float g1 = AboutBack("MainGear");
    w->Step();
    EXPECT_NEAR(Turned(g1, AboutBack("MainGear")), -100 * kFrame, 1e-2);
    int frames = 0;
    while (b.gearsInMotion && frames < 300) {
        w->Step();
        ++frames;
    }
    EXPECT_LT(frames, 300);
    EXPECT_GT(Quaternion::Dot(Rot("LeftFlap"), b.leftFlapStartRot), 0.999999f);
    EXPECT_NEAR(AboutBack("RightFlap"), -90, 0.5);
}

// A rock in front of the head flies in depth to it through the open flaps; each touch is a hit.
TEST_F(Arena, ARockDrawnThroughTheOpenFlapsHitsTheHeadAndItsLatchDecidesTheSoundAndTheTrigger) {
    for (const bool latch : {true, false}) {
        SCOPED_TRACE(latch ? "latch open" : "latch closed");
        Make(Crate("Crate", kX));
        auto& rock = w->Get<bossOneRockScript>("Rock");
        rock.canPlayHitHead = latch;
        auto& b = boss();
        // A contact comes after the physics step and the controller turns it into the pulse in the same
        // frame, so the pulse is what shows.
        int pulses = 0;
        float zBefore = Pos("Rock").z;
        bool checkedStep = false;
        for (int f = 0; f < 60; ++f) {
            w->Step();
            if (b.openFlaps && !checkedStep && Pos("Rock").z > 0) {
                // The rock moves two thirds of its remaining depth (20 x frame time) in a frame.
                checkedStep = true;
                EXPECT_NEAR(Pos("Rock").z - zBefore, (kHeadZ - zBefore) * 20 * kFrame, 0.05);
                EXPECT_EQ(w->Get<platform::Rigidbody>("Rock").constraints, 0);
            }
            zBefore = Pos("Rock").z;
            pulses += anim().GetBool("IsHit");
        }
        EXPECT_TRUE(checkedStep);
        EXPECT_GE(pulses, 1);
        EXPECT_EQ(OneShots("event:/Boss01/B1_Rock_Hit_Head"), latch ? 1 : 0);
        EXPECT_EQ(bool(w->Get<platform::MeshCollider>("Rock").isTrigger), latch);
    }
}

TEST_F(Arena, RocksStayInThePlayPlaneWhileTheFlapsAreShutAndAFreedRockStaysFree) {
    Make(Crate("Crate", kX + 25));
    Pin("Rock", Vector3(kX + 5, 2, 0));
    w->Step(20);
    EXPECT_FLOAT_EQ(Pos("Rock").z, 0);
    EXPECT_EQ(w->Get<platform::Rigidbody>("Rock").constraints, platform::Freeze::All);
    // A rock freed by the open flaps is not frozen again when they shut.
    Put("Crate", Vector3(kX, 0.7f, 0));
    w->Step(10);
    ASSERT_TRUE(boss().openFlaps);
    Put("Crate", Vector3(kX + 25, 0.7f, 0));
    w->Step(10);
    ASSERT_FALSE(boss().openFlaps);
    EXPECT_EQ(w->Get<platform::Rigidbody>("Rock").constraints, 0);
}

// The latch re-opens only beyond 180 from the start; the scene returns these rocks beyond 200, so a
// returned rock can hit with its sound again.
TEST_F(Arena, ARocksLatchReopensBeyondOneEightyAndTheReturnBeyondItsRespawnDistanceMakesItSolid) {
    auto& rock = w->Get<bossOneRockScript>("Rock");
    const Vector3 start = rock.startPos;
    rock.canPlayHitHead = false;
    w->Get<platform::MeshCollider>("Rock").isTrigger = true;
    Pin("Rock", start + Vector3(0, -179, 0));
    w->Step();
    EXPECT_FALSE(rock.canPlayHitHead);
    Pin("Rock", start + Vector3(0, -181, 0));
    w->Step();
    EXPECT_TRUE(rock.canPlayHitHead);
    EXPECT_TRUE(w->Get<platform::MeshCollider>("Rock").isTrigger);
    Pin("Rock", start + Vector3(0, -201, 0));
    w->Step();
    EXPECT_NEAR(Vector3::Distance(Pos("Rock"), start), 0, 1e-3);
    EXPECT_FALSE(w->Get<platform::MeshCollider>("Rock").isTrigger);
    // With the default return distance the rock comes back before its latch re-opens.
    Make("", 3, "", "");
    auto& plain = w->Get<bossOneRockScript>("Rock");
    plain.canPlayHitHead = false;
    Pin("Rock", plain.startPos + Vector3(0, -150, 0));
    w->Step(2);
    EXPECT_FALSE(plain.canPlayHitHead);
}

TEST_F(Arena, TheLaserKillZoneIsLiveWhileALaserStateRunsAndTheMarkerIsStrictlyWithinFiveAbove) {
    struct Case {
        const char* state;
        float above; // the marker over the rig's object
        bool smokeyEye, live;
    };
    const Case cases[] = {
        {"Laser_Left-Right", 2.5f, true, true}, {"Laser_Right-Left2", 4.9f, true, true},
        {"Laser_Right-Left", 5, true, false},   {"Laser_Left-Right2", 0, true, false},
        {"Laser_Left-Right", -1, true, false},  {"IdleDecideHammer", 2.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.above));
        SetUp();
        EXPECT_FALSE(w->Object("LaserKill").activeSelf());
        Put("LaserMarker", Vector3(30, 2 + c.above, 0));
        anim().Play(c.state);
        w->Step(2);
        EXPECT_EQ(w->Get<platform::ParticleSystem>("SmokeyEye").emissionEnabled, c.smokeyEye);
        EXPECT_EQ(w->Object("LaserKill").activeSelf(), c.live);
        EXPECT_EQ(w->Get<platform::ParticleSystem>("LaserSmoke").emissionEnabled, c.live);
    }
    // A sweep that ends with the beam live leaves the zone live until the next laser frame.
    SetUp();
    Put("LaserMarker", Vector3(30, 4, 0));
    anim().Play("Laser_Left-Right");
    w->Step(2);
    anim().Play("Laughing");
    w->Step(); // the machine leaves the laser state in this frame's animation pass
    Put("LaserMarker", Vector3(30, 20, 0));
    w->Step(3);
    EXPECT_TRUE(w->Object("LaserKill").activeSelf());
    EXPECT_FALSE(w->Get<platform::ParticleSystem>("SmokeyEye").emissionEnabled);
    anim().Play("Laser_Right-Left");
    w->Step(2);
    EXPECT_FALSE(w->Object("LaserKill").activeSelf());
}

TEST_F(Arena, TheLiveBeamKillsTheHero) {
    Put("LaserMarker", Vector3(30, 4, 0));
    anim().Play("Laser_Left-Right");
    w->Step(2);
    Pin("Player", Pos("LaserKill"));
    w->Step(2);
    EXPECT_EQ(OneShots("event:/Corvel/Death_Fire"), 1);
}

// Each laugh raises the rain twice; every burst places all its pairs in one physics step, at x 1850 to
// 1920, y 50 to 60 and depth 3 of the rain's own space.
TEST_F(Arena, ALaughRainsTwoBurstsOfAllTheirPairsOverTheArena) {
    auto& rain = w->Get<rockShake>("Rain");
    auto count = [&] {
        int n = 0;
        for (auto* o : platform::FindObjectsOfType<platform::Rigidbody>())
            n += o->gameObject().name == "Bigrock(Clone)" || o->gameObject().name == "Littlerock(Clone)";
        return n;
    };
    anim().Play("Laughing");
    w->Step(); // the laugh starts in the next frame, its rain 0.5 s later
    w->StepSeconds(0.6);
    EXPECT_EQ(rain.spawned, 3);
    EXPECT_EQ(count(), 6);
    const Vector3 local = Pos("Rain");
    EXPECT_GE(rain.position.x - local.x, 1850);
    EXPECT_LE(rain.position.x - local.x, 1920);
    EXPECT_GE(rain.position.y - local.y, 50);
    EXPECT_LE(rain.position.y - local.y, 60);
    EXPECT_FLOAT_EQ(rain.position.z, 3);
    w->StepSeconds(2);
    EXPECT_EQ(count(), 6); // one burst per rise
    w->StepSeconds(1.5);
    EXPECT_EQ(rain.spawned, 3);
    EXPECT_EQ(count(), 12);
    w->StepSeconds(6);
    EXPECT_EQ(count(), 12);
    EXPECT_EQ(rain.spawned, 0);
    // No pairs to spawn: nothing falls.
    Make("", 0);
    anim().Play("Laughing");
    w->StepSeconds(2);
    EXPECT_EQ(count(), 0);
    // A count no arena could hold is said and held to the most a burst drops.
    Make("", 2000000000);
    EXPECT_TRUE(w->Logged("rockShake: numToSpawn 2000000000 is outside 0..50", platform::LogLevel::Error));
    anim().Play("Laughing");
    w->Step();
    w->StepSeconds(0.6);
    EXPECT_EQ(count(), 2 * rockShake::kMostPairs);
    // A burst's tally set below nothing by the scene still drops only the burst's pairs.
    Make("", 3);
    w->Get<rockShake>("Rain").spawned = -2000000000;
    anim().Play("Laughing");
    w->Step();
    w->StepSeconds(0.6);
    EXPECT_EQ(count(), 6);
}

TEST_F(Arena, TheLastBoulderCreepsOneStepLengthAFrameAndItsCrashIsHeardOncePerLife) {
    const float z = Pos("LastBoulder").z;
    w->Step(10);
    EXPECT_NEAR(Pos("LastBoulder").z - z, -10 * 0.02f, 1e-3);
    w->StepSeconds(1.5); // it has landed
    EXPECT_EQ(OneShots("event:/Boss01/B1_Last_Boulder"), 1);
    EXPECT_TRUE(w->Logged("HIT FLOOR"));
    // Lifted and dropped again in the same life: silent. (Its creep's move, made in each frame, would
    // undo a lift made between frames, so it holds still for the lift.)
    auto& boulder = w->Get<keepMoving>("LastBoulder");
    auto Lift = [&] {
        boulder.finalBoulder = true;
        w->Step();
        Put("LastBoulder", Vector3(70, 3, Pos("LastBoulder").z));
        w->Step(2);
        ASSERT_GT(Pos("LastBoulder").y, 2.5f);
        boulder.finalBoulder = false;
    };
    Lift();
    w->StepSeconds(1.5);
    EXPECT_NEAR(Pos("LastBoulder").y, 2, 0.01);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Last_Boulder"), 1);
    StepThroughBlackout();
    Lift();
    w->StepSeconds(1.5);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Last_Boulder"), 2);
    // The final boulder stays where it is in depth.
    Make("", 3, R"(, "finalBoulder": true)");
    w->Step(10);
    EXPECT_FLOAT_EQ(Pos("LastBoulder").z, 0);
}

TEST_F(Arena, EnteringStartsTheFightClosesTheGatesAndADeathOpensThemAgain) {
    auto& starter = w->Get<bossOneStarter>("BossStarter");
    auto& b = boss();
    auto& cam = w->Get<SmoothCameraFollow>("mainCamera");
    auto& entry = w->Get<platform::BoxCollider>("BossStarter");
    EXPECT_FALSE(w->Object("BossCloseLeft").activeSelf());
    // The dog walking in starts nothing.
    PutDog(8, 0.6f);
    w->Step(5);
    EXPECT_FALSE(b.startBoss);
    MoveHero(8);
    w->Step(2);
    EXPECT_TRUE(b.startBoss);
    EXPECT_TRUE(w->Object("BossCloseLeft").activeSelf());
    EXPECT_TRUE(w->Object("BossCloseRight").activeSelf());
    EXPECT_TRUE(cam.isBoss);
    EXPECT_FALSE(entry.enabled());
    EXPECT_TRUE(w->Get<withoutdying>("BossChallenge").hot);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Startup"), 1);
    // A beaten boss holds the gates open.
    b.bossDead = true;
    w->Step();
    EXPECT_FALSE(w->Object("BossCloseLeft").activeSelf());
    b.bossDead = false;
    // A death opens the gates, puts the entry back and ends the boss framing.
    MoveHero(8);
    w->Step();
    Put("Player", Vector3(20, 1, 0));
    StepThroughBlackout();
    EXPECT_TRUE(entry.enabled());
    EXPECT_FALSE(cam.isBoss);
    EXPECT_FALSE(w->Object("BossCloseLeft").activeSelf());
    EXPECT_TRUE(w->Get<withoutdying>("BossChallenge").failed);
    (void)starter;
}

TEST_F(Arena, PastTheCheckpointTheEntryIsOffExceptInTheBlackout) {
    MoveHero(60);
    w->Step(2);
    ASSERT_TRUE(w->Get<Checkpoint>("BossCheck").playerEntered);
    auto& entry = w->Get<platform::BoxCollider>("BossStarter");
    EXPECT_FALSE(entry.enabled());
    Blackout();
    w->Step(2);
    ASSERT_TRUE(life().noOneCanSee);
    EXPECT_TRUE(entry.enabled());
    for (int i = 0; i < 90 && life().noOneCanSee; ++i)
        w->Step();
    w->Step();
    EXPECT_FALSE(entry.enabled());
}

} // namespace
