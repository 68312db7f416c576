// Surfaces that move under the hero and throw him up: the way-point platform and its path modes, the fast
// platform that never arrives, the carrying platform, the rising island, the totem, the spinners and the
// seesaw, the pushing pad, the bouncing bed and the one-way surfaces, with their resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "hero/playerStopper.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "tests/world/PlateScene.h"
#include "world/MoveToPoints.h"
#include "world/Rotation.h"
#include "world/islandMove.h"
#include "world/jumpThroughBed.h"
#include "world/jumperScript.h"
#include "world/platformHolder.h"
#include "world/powerSwitchSimple.h"
#include "world/pressurePlateIsland.h"
#include "world/totem.h"

using platetest::At;
using platetest::Level;
using platetest::Num;
using platform::testing::InputDriver;

namespace {

// A way-point platform: a slab 4 wide at `from`, with its way points as children placed in world space.
std::string Platform(const std::string& name, const Vector3& from, const std::vector<Vector3>& points,
                     float speed, int type, float delay = 0.2f, const std::string& extra = "") {
    std::string children;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3 local = points[i] - from;
        children += std::string(i ? ", " : "") + R"({"name": "Wp)" + std::to_string(i) +
                    R"(", "tag": "Waypoint", "position": )" + At(local.x, local.y, local.z) + "}";
    }
    return R"({"name": ")" + name + R"(", "position": )" + At(from.x, from.y, from.z) + R"(, "components": [
        {"type": "BoxCollider", "size": [4, 0.5, 4]},
        {"type": "MoveToPoints", "speed": )" +
           Num(speed) + R"(, "delay": )" + Num(delay) + R"(, "movementType": )" + std::to_string(type) + "}" +
           extra + R"(], "children": [)" + children + "]}";
}

struct Platforms : Level {
    MoveToPoints& mover(const std::string& n = "Lift") { return w->Get<MoveToPoints>(n); }
    Transform& hero() { return w->Object("Player").transform(); }
    bool HeroUnder(const std::string& n) {
        return hero().parent() && &hero().parent()->gameObject() == &w->Object(n);
    }
    // The way points the platform headed for, in order, over `frames` frames.
    std::vector<int> Visits(int frames, const std::string& n = "Lift") {
        std::vector<int> seen{mover(n).currentWp};
        for (int i = 0; i < frames; ++i) {
            w->Step();
            if (mover(n).currentWp != seen.back()) seen.push_back(mover(n).currentWp);
        }
        return seen;
    }
};

TEST_F(Platforms, TheWayPointPlatformFollowsItsPathByMode) {
    const Vector3 a(30, 10, 0), b(36, 10, 0), c(36, 14, 0);
    struct Case {
        int type;
        std::vector<Vector3> points;
        std::vector<int> visits;
    };
    // 5 units/s and 0.2 s waits: a leg of 6 takes about 1.4 s.
    for (const Case& k : {Case{1, {a, b, c}, {0, 1, 2, 0, 1}}, Case{2, {a, b}, {0, 1, 0, 1, 0}},
                          Case{0, {a, b, c}, {0, 1, 2}}}) {
        SCOPED_TRACE(k.type);
        BuildWith(Platform("Lift", a, k.points, 5, k.type));
        // Its way points stay in the world, no longer its children.
        EXPECT_EQ(w->Object("Lift").transform().childCount(), 0);
        EXPECT_TRUE(w->Get<platform::Rigidbody>("Lift").isKinematic);
        EXPECT_EQ(mover().waypoints.size(), k.points.size());
        std::vector<int> seen = Visits(240);
        if (k.type != 0 && seen.size() > k.visits.size()) seen.resize(k.visits.size());
        EXPECT_EQ(seen, k.visits);
    }
    // Played once, it ends switched off at its last way point.
    EXPECT_FALSE(mover().enabled());
    EXPECT_LT(Vector3::Distance(Pos("Lift"), c), 0.3f);
    w->Step(30);
    EXPECT_LT(Vector3::Distance(Pos("Lift"), c), 0.3f);
}

TEST_F(Platforms, AStepOfPointSixOrMoreCanSwingAboutAWayPointForEver) {
    // 10 units to go: at 0.5 a step it lands on the point; at 0.8 it stops 0.4 short, crosses to 0.4
    // beyond and swings there; at 0.9 it passes within 0.1 and arrives.
    struct Case {
        float speed;
        bool arrives;
    };
    for (const Case k : {Case{25, true}, Case{40, false}, Case{45, true}}) {
        SCOPED_TRACE(k.speed);
        BuildWith(
            Platform("Lift", Vector3(30, 10, 0), {Vector3(40, 10, 0), Vector3(30, 10, 0)}, k.speed, 1, 0.5f));
        float closest = 100;
        bool arrived = false;
        for (int i = 0; i < 90; ++i) {
            w->Step();
            arrived |= mover().arrived;
            if (i > 30) closest = std::min(closest, Vector3::Distance(Pos("Lift"), Vector3(40, 10, 0)));
        }
        EXPECT_EQ(arrived, k.arrives);
        if (!k.arrives) {
            EXPECT_EQ(mover().currentWp, 0);
            EXPECT_NEAR(closest, 0.4f, 1e-3f);
        }
    }
}

TEST_F(Platforms, APlatformWithoutWayPointsLogsAndStaysAndALaterMoveInAFrameWins) {
    BuildWith(Platform("Lift", Vector3(30, 10, 0), {}, 5, 1));
    EXPECT_TRUE(w->Logged("MoveToPoints found no way points", platform::LogLevel::Error));
    w->Step(30);
    EXPECT_NEAR(Vector3::Distance(Pos("Lift"), Vector3(30, 10, 0)), 0, 1e-5);
    // A move made before the frame and the platform's own in its step: the later one holds.
    BuildWith(Platform("Lift", Vector3(30, 10, 0), {Vector3(40, 10, 0)}, 5, 1));
    const float x = Pos("Lift").x;
    w->Get<platform::Rigidbody>("Lift").MovePosition(Vector3(30, 12, 0));
    w->Step();
    EXPECT_NEAR(Pos("Lift").y, 10, 1e-4);
    EXPECT_GT(Pos("Lift").x, x + 0.05f);
}

// A slab at x = 10 moving to x = 20 at 3 units/s after 1 s, carrying hero and crate by parenting.
struct Carry : Platforms {
    void Build(const std::string& holder = R"(, {"type": "platformHolder"})", const std::string& extra = "") {
        BuildWith(Platform("Lift", Vector3(10, 2, 0), {Vector3(10.001f, 2, 0), Vector3(20, 2, 0)}, 3, 0, 1,
                           holder) +
                  R"(, {"name": "Z_MAINS"})" + extra);
    }
    void Drop() {
        Put("Player", Vector3(10, 3.5f, 0));
        w->Step(10);
    }
};

TEST_F(Carry, TheHeroOnTheHolderBecomesItsChildAndRidesWithIt) {
    Build();
    Drop();
    EXPECT_TRUE(w->Get<platformHolder>("Lift").playerIsMine);
    EXPECT_TRUE(HeroUnder("Lift"));
    w->StepSeconds(5);
    // It went to the far point and switched off; the hero (frictionless on his own) came along on top.
    EXPECT_NEAR(Pos("Lift").x, 20, 0.3f);
    EXPECT_NEAR(hero().position().x, 20, 0.5f);
    EXPECT_NEAR(hero().position().y, 3.25f, 0.1f);
    EXPECT_TRUE(HeroUnder("Lift"));
    // Without a holder the platform slides away under him.
    Build("");
    Drop();
    w->StepSeconds(5);
    EXPECT_NEAR(Pos("Lift").x, 20, 0.3f);
    EXPECT_LT(hero().position().x, 13);
}

TEST_F(Carry, AHeroTakenFarFromTheHolderWhileItsChildIsGivenBackAndNotCarriedOff) {
    // As a respawn does: put 30 away while he rides it.
    Build();
    Drop();
    w->StepSeconds(1.5);
    ASSERT_TRUE(HeroUnder("Lift"));
    Put("Player", Vector3(-20, 1, 0));
    w->Step(3);
    EXPECT_TRUE(HeroUnder("Z_MAINS"));
    w->StepSeconds(3);
    EXPECT_NEAR(hero().position().x, -20, 0.3f);
}

TEST_F(Carry, OnlyAFullyPushedStickOrAJumpGivesTheHeroBackToTheHolderObject) {
    struct Case {
        float stick;
        bool kept;
    };
    for (const Case k : {Case{0.5f, true}, Case{-0.99f, true}, Case{1, false}, Case{-1, false}}) {
        SCOPED_TRACE(k.stick);
        Build();
        Drop();
        ASSERT_TRUE(HeroUnder("Lift"));
        InputDriver touch(*w);
        touch.HoldAxis("Horizontal", k.stick);
        w->Step();
        EXPECT_EQ(HeroUnder("Lift"), k.kept);
        if (!k.kept) {
            EXPECT_TRUE(HeroUnder("Z_MAINS"));
        }
    }
    // Jumping off: the held button clears the claim, and once he is off it he is given back.
    Build();
    Drop();
    InputDriver touch(*w);
    touch.Press("Jump");
    w->Step(8);
    EXPECT_FALSE(w->Get<platformHolder>("Lift").playerIsMine);
    EXPECT_TRUE(HeroUnder("Z_MAINS"));
    EXPECT_GT(hero().position().y, 3.6f);
}

TEST_F(Carry, AHolderThatAcceptsCratesCarriesItsCrateWhileTheCrateTouchesIt) {
    Build(R"(, {"type": "platformHolder", "acceptsCrates": true, "myCrate": "Crate"})",
          R"(, {"name": "Crate", "tag": "Pickup", "position": [11, 3, 0], "components": [
              {"type": "Rigidbody", "constraints": 120}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}]})");
    w->Step(10);
    EXPECT_TRUE(w->Get<platformHolder>("Lift").crateIsMine);
    EXPECT_EQ(w->Object("Crate").transform().parent(), &w->Object("Lift").transform());
    Put("Crate", Vector3(11, 8, 0));
    w->Step(3);
    EXPECT_FALSE(w->Get<platformHolder>("Lift").crateIsMine);
    EXPECT_EQ(w->Object("Crate").transform().parent(), nullptr);
}

// The island at x = 80 with its plate pair at 50 and 60 (the hero on one, the dog on the other), a gear,
// the camera shake object and the camera zone it switches on.
struct RisingIsland : Level {
    void Build() {
        auto plate = [](const std::string& n, float x, const std::string& partner, bool main) {
            return R"({"name": ")" + n + R"(", "position": )" + At(x, 0) + R"(, "components": [
                {"type": "BoxCollider", "size": [3, 0.2, 4]},
                {"type": "pressurePlateIsland", "plate": ")" +
                   n + R"(/Mesh", "plateUp": ")" + n + R"(/Up", "plateDown": ")" + n +
                   R"(/Down", "buttonPos": ")" + n + R"(Rides", "partner": ")" + partner +
                   R"(", "mainButton": )" + (main ? "true" : "false") + R"(, "ButtonOnSound": ")" + n +
                   R"(/Snd", "ButtonOffSound": ")" + n + R"(/Snd", "IslandMovingSound": ")" + n +
                   R"(/Snd", "IslandStopSound": ")" + n + R"(/Snd"}],
              "children": [{"name": "Mesh"}, {"name": "Up"}, {"name": "Down", "position": [0, -0.15, 0]},
                {"name": "Snd", "components": [{"type": "AudioSource", "clip": "plate"}]}]},
              {"name": ")" +
                   n + R"(Rides", "position": )" + At(x, 0) + "}";
        };
        BuildWith(plate("A", 50, "B", true) + "," + plate("B", 60, "A", false) + R"(,
            {"name": "ISLAND", "position": [80, 5, 0], "components": [
                {"type": "BoxCollider", "size": [6, 1, 4]}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                {"type": "islandMove", "buttonOne": "A", "camShake": "Shake"}]},
            {"name": "Gear", "position": [80, 8, 0], "components": [{"type": "islandGearRotate", "isMainGear": true}]},
            {"name": "Shake", "active": false},
            {"name": "CamControls 35"})");
    }
    islandMove& isle() { return w->Get<islandMove>("ISLAND"); }
    float Risen() { return Pos("ISLAND").y - 5; }
    void Press(bool on) {
        MoveHero(on ? 50 : 40);
        PutDog(on ? 60 : 70);
        w->Step(5);
    }
};

TEST_F(RisingIsland, TheIslandRisesWhileBothPlatesHoldStopsAt125AndGoesBackInTheBlackout) {
    Build();
    EXPECT_FALSE(w->Object("CamControls 35").activeSelf());
    Press(true);
    ASSERT_TRUE(w->Get<pressurePlateIsland>("A").bothOn);
    const float before = Risen();
    w->Step(30);
    // 8.8 x 0.02 a frame.
    EXPECT_NEAR(Risen() - before, 30 * 0.176f, 0.2f);
    EXPECT_TRUE(isle().isMoving);
    EXPECT_TRUE(w->Object("Shake").activeSelf());
    EXPECT_TRUE(w->Object("CamControls 35").activeSelf());
    EXPECT_GT(Quaternion::Angle(w->Object("Gear").transform().rotation(), Quaternion::identity()), 5);
    EXPECT_EQ(Starts("event:/Environment/OBJ_Moving_Mountain_Start_Loop"), 1);
    // Released: it stops where it is, with its stop sound; the camera zone stays on.
    Press(false);
    const float held = Risen();
    w->Step(10);
    EXPECT_NEAR(Risen(), held, 1e-4);
    EXPECT_FALSE(isle().isMoving);
    EXPECT_FALSE(w->Object("Shake").activeSelf());
    EXPECT_TRUE(w->Object("CamControls 35").activeSelf());
    EXPECT_EQ(Starts("event:/Environment/OBJ_Moving_Mountain_Stop"), 1);
    // Pressed again after a release, the loop plays again.
    Press(true);
    EXPECT_EQ(Starts("event:/Environment/OBJ_Moving_Mountain_Start_Loop"), 2);
    Press(false);
    EXPECT_EQ(Starts("event:/Environment/OBJ_Moving_Mountain_Stop"), 2);
    // Near the top it plays its stop once it passes 124 and halts at 125.
    w->Object("ISLAND").transform().SetPosition(Vector3(80, 5 + 123.5f, 0));
    Press(true);
    EXPECT_EQ(Starts("event:/Environment/OBJ_Moving_Mountain_Start_Loop"), 3);
    w->Step(20);
    EXPECT_EQ(Starts("event:/Environment/OBJ_Moving_Mountain_Stop"), 3);
    EXPECT_GT(Risen(), 124.9f);
    EXPECT_LT(Risen(), 125.2f);
    EXPECT_TRUE(isle().end);
    EXPECT_FALSE(isle().isMoving);
    const float top = Risen();
    w->Step(10);
    EXPECT_NEAR(Risen(), top, 1e-4);
    EXPECT_EQ(Starts("event:/Environment/OBJ_Moving_Mountain_Stop"), 3);
    StepThroughBlackout();
    EXPECT_NEAR(Vector3::Distance(Pos("ISLAND"), Vector3(80, 5, 0)), 0, 0.2f);
}

// The totem at x = 30 over a plate at x = 10, with its simple switch beside the dog.
struct Totem : Level {
    void Build(bool up) {
        BuildWith(platetest::Plate("Plate", 10) + R"(,
            {"name": "Sw", "position": [-300, 1, 0], "components": [{"type": "powerSwitchSimple",
                "redLight": "SwR", "greenLight": "SwG", "power": "SwP", "receiverPower": "SwQ"}]},
            {"name": "SwR"}, {"name": "SwG"}, {"name": "SwP"}, {"name": "SwQ"},
            {"name": "Totem", "position": [30, 6, 0], "components": [{"type": "totem", "mySwitch": "Sw",
                "myPressurePad": "Plate", "moveTo": [0, 4, 0], "speed": 3, )" +
                  std::string(up ? R"("Up": true)" : R"("Down": true)") + "}]}");
    }
    void Switch(bool on) {
        w->Get<powerSwitchSimple>("Sw").isOn = on;
        w->Step(60);
    }
    int Rises() { return OneShots("event:/Environment/OBJ_Platform_Rise"); }
    int Sinks() { return OneShots("event:/Environment/OBJ_Platform_Sink"); }
};

TEST_F(Totem, TheSwitchMovesItEachWayWithASoundPerChangeAndThePlateOverridesIt) {
    // An Up totem rests at its start and sinks while the switch is on; a Down totem the other way round.
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up);
        Build(up);
        w->Step(60);
        EXPECT_NEAR(Pos("Totem").y, up ? 6 : 2, 0.05f);
        EXPECT_EQ(Rises() + Sinks(), 0);
        w->Get<powerSwitchSimple>("Sw").isOn = true;
        w->Step();
        EXPECT_EQ(up ? Sinks() : Rises(), 1);
        w->Step(60);
        EXPECT_NEAR(Pos("Totem").y, up ? 2 : 6, 0.05f);
        w->Get<powerSwitchSimple>("Sw").isOn = false;
        w->Step(60);
        EXPECT_NEAR(Pos("Totem").y, up ? 6 : 2, 0.05f);
        EXPECT_EQ(Rises(), 1);
        EXPECT_EQ(Sinks(), 1);
    }
    // The plate on: back to the start whatever the switch says, one rise sound per life.
    Build(true);
    Switch(true);
    ASSERT_NEAR(Pos("Totem").y, 2, 0.05f);
    MoveHero(10);
    w->Step(60);
    EXPECT_TRUE(w->Get<totem>("Totem").ignoreSwitch);
    EXPECT_NEAR(Pos("Totem").y, 6, 0.05f);
    EXPECT_EQ(Rises(), 1);
    Switch(false);
    Switch(true);
    EXPECT_NEAR(Pos("Totem").y, 6, 0.05f);
    EXPECT_EQ(Rises(), 1);
    EXPECT_EQ(Sinks(), 1);
    // The world reset re-arms the plate's sound (the switch, off again, sounds its own rise first).
    StepThroughBlackout();
    w->Step(5);
    const int before = Rises();
    MoveHero(10);
    w->Step(30);
    EXPECT_EQ(Rises(), before + 1);
}

TEST_F(Platforms, SpinnersTurnAtTheirRateAboutTheirAxesAndTheSeesawSoundsByItsSpeed) {
    BuildWith(R"({"name": "Spin", "rotation": [0, 90, 0], "components": [{"type": "Rotation", "speed": 90}]},
        {"name": "Side", "components": [{"type": "Rotation", "speed": 90, "sideWays": true}]},
        {"name": "Prop", "rotation": [0, 90, 0], "components": [{"type": "PropellerRotation", "speed": 90}]},
        {"name": "Seesaw", "position": [30, 10, 0], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "useGravity": false, "angularDrag": 0}, {"type": "seesawRotation"}]})");
    const Quaternion spin0 = w->Object("Spin").transform().rotation();
    const Quaternion prop0 = w->Object("Prop").transform().rotation();
    w->Step(15); // half a second: 45 degrees
    const Quaternion spin = w->Object("Spin").transform().rotation();
    EXPECT_NEAR(Quaternion::Angle(spin0, spin), 45, 0.5f);
    // Its own forward axis (world x after the 90 degree turn) stays put; the propeller's world forward.
    EXPECT_NEAR(Vector3::Distance(spin * Vector3::forward(), Vector3(1, 0, 0)), 0, 1e-3f);
    const Quaternion prop = w->Object("Prop").transform().rotation();
    EXPECT_NEAR(Quaternion::Angle(prop0, prop), 45, 0.5f);
    EXPECT_NEAR(Vector3::Distance(prop * Vector3::up(),
                                  Quaternion::AngleAxis(45, Vector3::forward()) * (prop0 * Vector3::up())),
                0, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(w->Object("Side").transform().up(), Vector3::up()), 0, 1e-3f);

    auto& seesaw = w->Get<platform::Rigidbody>("Seesaw");
    auto spinAt = [&](float rate) {
        seesaw.SetAngularVelocity(Vector3(0, 0, rate));
        w->Step(3);
    };
    const char* launch = "event:/Environment/OBJ_Teeter_Totter_Launch";
    const char* light = "event:/Environment/OBJ_Teeter_Totter_Light";
    spinAt(3);
    EXPECT_EQ(OneShots(light), 1);
    spinAt(5);
    EXPECT_EQ(OneShots(launch), 1);
    spinAt(3); // both latches cleared by the launch
    spinAt(5);
    EXPECT_EQ(OneShots(light), 1);
    EXPECT_EQ(OneShots(launch), 1);
    spinAt(1); // re-armed
    spinAt(3);
    spinAt(5);
    EXPECT_EQ(OneShots(light), 2);
    EXPECT_EQ(OneShots(launch), 2);
}

TEST_F(Platforms, ThePushingPadThrowsTheHeroUpAndTheBedAnimatesAndSounds) {
    // Each step of contact gives the hero's body 1500 x 0.02 / 1 = 30 units/s along the pad's up.
    struct Case {
        bool pad;
        float least, most; // his highest upward speed
    };
    for (const Case k : {Case{true, 25, 61}, Case{false, -1, 1}}) {
        SCOPED_TRACE(k.pad);
        BuildWith(k.pad ? R"({"name": "Pad", "position": [10, 0.1, 0], "components": [
            {"type": "BoxCollider", "size": [2, 0.2, 4]}, {"type": "jumperScript"}]})"
                        : R"({"name": "Pad", "position": [10, 0.1, 0]})");
        Put("Player", Vector3(10, 1.8f, 0));
        float fastest = -100, highest = 0;
        for (int i = 0; i < 60; ++i) {
            w->Step();
            fastest = std::max(fastest, w->Get<platform::Rigidbody>("Player").velocity().y);
            highest = std::max(highest, hero().position().y);
        }
        EXPECT_GT(fastest, k.least);
        EXPECT_LT(fastest, k.most);
        if (k.pad) {
            EXPECT_GT(highest, 20);
        }
    }
    // The bed: the hero falling into its trigger.
    BuildWith(R"({"name": "Bed", "position": [10, 0.25, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 0.5, 4]}, {"type": "AudioSource"},
        {"type": "BedJump", "animator": "Bed", "jumpSound": "bed_spring"},
        {"type": "Animator", "controller": {"parameters": [{"name": "Jumped"}],
            "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Jump", "length": 0.5, "loop": false}],
              "transitions": [{"from": "Idle", "to": "Jump", "duration": 0, "conditions": [{"parameter": "Jumped"}]},
                              {"from": "Jump", "to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 1}]}]}}]})");
    Put("Player", Vector3(10, 1.7f, 0));
    bool jumped = false;
    for (int i = 0; i < 30 && !jumped; ++i) {
        w->Step();
        jumped = w->Get<platform::Animator>("Bed").GetBool("Jumped");
    }
    ASSERT_TRUE(jumped);
    EXPECT_EQ(Clips("Bed"), 1);
    auto& source = w->Get<platform::AudioSource>("Bed");
    EXPECT_EQ(source.clip, "bed_spring");
    // He came in at 1 to 2.5 units/s.
    EXPECT_GT(source.volume, 0.5f * 1);
    EXPECT_LT(source.volume, 0.5f * 2.5f);
    w->Step(3);
    EXPECT_FALSE(w->Get<platform::Animator>("Bed").GetBool("Jumped"));
}

// A one-way platform at (10, 4) 0.3 thick, reading the hero probe, over a pushing pad.
struct OneWay : Platforms {
    void Build() {
        BuildWith(R"({"name": "Ledge", "position": [10, 4, 0], "components": [
            {"type": "BoxCollider", "size": [4, 0.3, 4]}, {"type": "jumpThroughPlatform"}]},
            {"name": "Pad", "position": [10, 0.1, 0], "components": [
            {"type": "BoxCollider", "size": [2, 0.2, 4]}, {"type": "jumperScript", "highJump": 600}]})");
    }
    platform::BoxCollider& box(const std::string& n = "Ledge") { return w->Get<platform::BoxCollider>(n); }
};

TEST_F(OneWay, TheHeroIsThrownUpThroughThePlatformAndLandsOnIt) {
    Build();
    EXPECT_FALSE(box().enabled());
    // From below: the pad throws him up through it, and he comes down onto it.
    Put("Player", Vector3(10, 1.8f, 0));
    float highest = 0;
    for (int i = 0; i < 90; ++i) {
        w->Step();
        highest = std::max(highest, hero().position().y);
    }
    EXPECT_GT(highest, 6);
    EXPECT_TRUE(box().enabled());
    EXPECT_NEAR(hero().position().y, 5.15f, 0.05f);
    // From above it holds him; put beside it he falls to the ground, and it is passable again.
    w->Step(30);
    EXPECT_NEAR(hero().position().y, 5.15f, 0.05f);
    Put("Player", Vector3(14, 5.2f, 0));
    w->Step(40);
    EXPECT_NEAR(hero().position().y, 1, 0.05f);
    EXPECT_FALSE(box().enabled());
}

TEST_F(OneWay, TheProbesHeightSwitchesTheColliders) {
    // The platform: passable level with the probe or below, solid above. The mushroom: off below 2, on
    // above 6, unchanged between.
    BuildWith(R"({"name": "Probe", "position": [-300, 0, 0]},
        {"name": "Ledge", "position": [-300, 0, 0], "components": [
            {"type": "BoxCollider", "size": [4, 0.3, 4]}, {"type": "jumpThroughPlatform", "raycastDetector": "Probe"}]},
        {"name": "Mush", "position": [-300, 0, 0], "components": [
            {"type": "BoxCollider", "size": [2, 0.3, 2]}, {"type": "SphereCollider", "isTrigger": true},
            {"type": "mushroomJump", "raycastDetector": "Probe", "mushJumper": "MushTop", "animator": "Mush"},
            {"type": "Animator", "controller": {"parameters": [{"name": "Jump"}]}}]},
        {"name": "MushTop", "position": [-300, 1, 0], "components": [{"type": "BoxCollider"}]})");
    struct Case {
        float d;
        bool ledge, mush;
    };
    for (const Case k :
         {Case{-1, false, false}, Case{0, false, false}, Case{4, true, false}, Case{5, true, false},
          Case{7, true, true}, Case{4, true, true}, Case{1, true, false}}) {
        SCOPED_TRACE(k.d);
        Put("Probe", Vector3(-300, k.d, 0));
        w->Step();
        EXPECT_EQ(box().enabled(), k.ledge);
        EXPECT_EQ(box("Mush").enabled(), k.mush);
        EXPECT_EQ(box("MushTop").enabled(), k.mush);
    }
}

TEST_F(OneWay, TheMushroomLocksTheJumpWhileTheHeroIsInsideAndPlaysItsJump) {
    BuildWith(R"({"name": "Mush", "position": [10, 1, 0], "components": [
            {"type": "BoxCollider", "size": [2, 0.3, 2], "enabled": false},
            {"type": "SphereCollider", "isTrigger": true, "radius": 1.5},
            {"type": "mushroomJump", "mushJumper": "MushTop", "animator": "Mush"},
            {"type": "Animator", "controller": {"parameters": [{"name": "Jump"}]}}]},
        {"name": "MushTop", "position": [10, 30, 0], "components": [{"type": "BoxCollider"}]})");
    MoveHero(10);
    w->Step(3);
    EXPECT_TRUE(w->Get<playerStopper>("Player").disableJump);
    EXPECT_TRUE(w->Get<platform::Animator>("Mush").GetBool("Jump"));
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Mushroom_Jump_High"), 1);
    MoveHero(20);
    w->Step(3);
    EXPECT_FALSE(w->Get<playerStopper>("Player").disableJump);
    EXPECT_FALSE(w->Get<platform::Animator>("Mush").GetBool("Jump"));
}

TEST_F(OneWay, TheOneWayBedLocksTheJumpOnItAndTheFallingBedLandsAndGetsItsBodyBack) {
    // A bed at (10, 3) with its top 0.2 above it; a falling bed at (30, 6) over a floor piece, its jumper
    // deep below so that it stays solid while it falls.
    BuildWith(
        R"({"name": "Bed", "position": [10, 3, 0], "components": [{"type": "BoxCollider", "size": [3, 0.4, 4]},
            {"type": "jumpThroughBed", "mattress": "Bed", "jumper": "Bed/Top"}],
         "children": [{"name": "Top", "position": [0, 0.2, 0], "components": [{"type": "BoxCollider", "size": [3, 0.1, 4]}]}]},
        {"name": "Falling", "position": [30, 6, 0], "components": [{"type": "BoxCollider", "size": [3, 0.4, 4]},
            {"type": "jumpThroughBed", "mattress": "Falling", "jumper": "FallTop", "fallingBed": true}]},
        {"name": "FallTop", "position": [30, -5, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Floor", "tag": "FloorsWalls", "position": [30, 0.05, 0], "components": [
            {"type": "BoxCollider", "size": [4, 0.1, 4]}]})");
    // The hero below it: passable, and he may jump.
    MoveHero(10);
    w->Step(3);
    EXPECT_FALSE(box("Bed").enabled());
    EXPECT_FALSE(box("Bed/Top").enabled());
    EXPECT_FALSE(w->Get<playerStopper>("Player").disableJump);
    // On it: solid, and he cannot jump off it himself.
    Put("Player", Vector3(10, 4.5f, 0));
    w->Step(10);
    EXPECT_TRUE(box("Bed").enabled());
    EXPECT_TRUE(box("Bed/Top").enabled());
    EXPECT_NEAR(hero().position().y, 4.25f, 0.06f);
    EXPECT_TRUE(w->Get<playerStopper>("Player").disableJump);
    // Between 5 and 20 away the lock goes.
    MoveHero(18);
    w->Step(3);
    EXPECT_FALSE(w->Get<playerStopper>("Player").disableJump);

    // The falling bed came straight down onto the floor piece and lost its body there.
    w->Step(30);
    EXPECT_EQ(w->Object("Falling").GetComponent<platform::Rigidbody>(), nullptr);
    EXPECT_NEAR(Pos("Falling").y, 0.3f, 0.05f);
    EXPECT_NEAR(Pos("Falling").x, 30, 1e-3);
    // The world reset gives its body back, with only vertical motion, where it lies.
    Blackout();
    w->Step();
    ASSERT_TRUE(life().noOneCanSee);
    auto* body = w->Object("Falling").GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->constraints, 122);
    StepThroughBlackout();
    EXPECT_NEAR(Pos("Falling").y, 0.3f, 0.05f);
    EXPECT_NEAR(Pos("Falling").x, 30, 1e-3);
}

TEST_F(Platforms, TheWayPointPlatformAndTheDropInPieceKeepTheirStateAcrossTheBlackout) {
    BuildWith(Platform("Lift", Vector3(30, 10, 0), {Vector3(40, 10, 0), Vector3(30, 10, 0)}, 2, 1, 0.2f) +
              R"(,
        {"name": "Piece", "position": [40, 5, 0], "components": [{"type": "moving"}]})");
    // The drop-in piece starts at (0, 10.3, 0) in its parent's space and eases into its place: 0.8 x frame
    // time of what is left each frame.
    EXPECT_LT(Pos("Piece").y, 10.3f);
    EXPECT_GT(Pos("Piece").y, 9.5f);
    EXPECT_LT(Pos("Piece").x, 5);
    w->Step(60);
    const Vector3 lift = Pos("Lift");
    const Vector3 piece = Pos("Piece");
    ASSERT_GT(lift.x, 33);
    StepThroughBlackout();
    // Neither went back: the platform goes on along its path, the piece on into its place.
    EXPECT_GT(Pos("Lift").x, lift.x);
    EXPECT_GT(Pos("Piece").x, piece.x);
    w->StepSeconds(10);
    EXPECT_NEAR(Vector3::Distance(Pos("Piece"), Vector3(40, 5, 0)), 0, 0.1f);
}

} // namespace
