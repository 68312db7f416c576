// The floor buttons: the press rule, the gate of a button door with its lamps, gears, clips and slam, the
// gates and the generator door watching a separate cap, and the floating island on its two buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "tests/world/PlateScene.h"
#include "world/ButtonDoors.h"

using platetest::At;
using platetest::Level;
using platetest::Num;

namespace {

// The cap's controller: the scene's animation sinks it 0.2 onto its receiver over 0.1 s and lifts it back.
std::string CapAnimator(const Vector3& up) {
    const Vector3 down = up - Vector3(0, 0.2f, 0);
    return R"({"type": "Animator", "controller": {"parameters": [{"name": "Down"}],
        "layers": [{"name": "Base", "states": [
            {"name": "Up", "posed": true, "localPosition": )" +
           At(up.x, up.y, up.z) + R"(},
            {"name": "Down", "posed": true, "localPosition": )" +
           At(down.x, down.y, down.z) + R"(}],
          "transitions": [
            {"from": "Up", "to": "Down", "duration": 0.1, "conditions": [{"parameter": "Down"}]},
            {"from": "Down", "to": "Up", "duration": 0.1, "conditions": [{"parameter": "Down", "when": "false"}]}]}]}})";
}

// A button door: the cap at x = 10 (at the hero's height), its receiver 0.2 below, and its gate at x = 20
// that opens 4 up from its hinge marker.
std::string ButtonDoor(float speed = 3, const std::string& keys = "") {
    return R"({"name": "Cap", "position": [10, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]},
        {"type": "AudioSource"}, )" +
           CapAnimator(Vector3(10, 1, 0)) + R"(,
        {"type": "ButtonDoors", "animator": "Cap", "receiver": "Receiver", "door": "Gate", "doorhinge": "Hinge",
         "traveldistance": 4, "speed": )" +
           Num(speed) + R"(, "speedgears": 90, "gearsleft": ["G1"], "gearsright": ["G2", "G3"],
         "greenlight": "Green", "redlight": "Red", "buttonOpen": "btn_open", "buttonClose": "btn_close",
         "doorSlam": "door_slam")" +
           keys + R"(}]},
      {"name": "Receiver", "position": [10, 0.8, 0]},
      {"name": "Gate", "position": [20, 2, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1, 4, 3]}]},
      {"name": "Hinge", "position": [20, 2, 0]},
      {"name": "G1"}, {"name": "G2"}, {"name": "G3"}, {"name": "Green"}, {"name": "Red"})";
}

struct Buttons : Level {
    // Holds the hero still at a point.
    void PinHero(const Vector3& p) {
        w->Object("Player").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
        Put("Player", p);
    }
    float Open() { return Pos("Gate").y - 2; }
    bool Down() { return w->Get<platform::Animator>("Cap").GetBool("Down"); }
};

TEST_F(Buttons, TheHeroWithinFourOrTheDogWithinFiveHoldsTheButtonDown) {
    struct Case {
        float hero, dog;
        bool down;
    };
    for (const Case c : {Case{4, 6, false}, Case{3.99f, 6, true}, Case{8, 5, false}, Case{8, 4.99f, true}}) {
        SCOPED_TRACE(testing::Message() << c.hero << " " << c.dog);
        BuildWith(ButtonDoor());
        PinHero(Vector3(10 + c.hero, 1, 0));
        w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
        Put("TUVO", Vector3(10 - c.dog, 1, 0));
        w->Step();
        EXPECT_EQ(Down(), c.down);
    }
}

TEST_F(Buttons, ThePressedCapOpensTheGateAndItsReleaseClosesItWithOneSlam) {
    BuildWith(ButtonDoor());
    PinHero(Vector3(30, 1, 0));
    w->Step(3);
    EXPECT_FLOAT_EQ(Open(), 0);
    const int slams = Clips("Cap");
    PinHero(Vector3(11, 1, 0));
    w->Step(6); // the cap sinks onto its receiver
    EXPECT_TRUE(Down());
    ASSERT_LT(Vector3::Distance(Pos("Cap"), Pos("Receiver")), 0.1f);
    const float before = Open();
    w->Step(5);
    // One kinematic step of speed x the physics step per frame.
    EXPECT_NEAR(Open() - before, 5 * 3 * 0.02f, 0.061f);
    EXPECT_TRUE(w->Object("Green").activeSelf());
    EXPECT_FALSE(w->Object("Red").activeSelf());
    w->Step(150);
    EXPECT_GT(Open(), 4);
    EXPECT_LT(Open(), 4.1f);
    // The hero walks away: the cap rises, the gate closes onto its hinge and slams once.
    PinHero(Vector3(30, 1, 0));
    w->Step(200);
    EXPECT_GE(Open(), 0);
    EXPECT_LE(Open(), 0.1f);
    EXPECT_FALSE(w->Object("Green").activeSelf());
    EXPECT_TRUE(w->Object("Red").activeSelf());
    int slamPlays = 0;
    for (const auto& e : w->Events("audio.clip"))
        if (e.data["object"] == "Cap" && e.data["action"] == "play" && e.data["clip"] == "door_slam")
            ++slamPlays;
    EXPECT_EQ(slamPlays, 2); // the first at the gate's start, one on closing
    EXPECT_GT(Clips("Cap"), slams);
}

// Closing steps stop on the hinge: a step longer than the 0.1 window would otherwise jump it and carry
// the gate down for good.
TEST_F(Buttons, AFastGateClosesOntoItsHingeAndStays) {
    BuildWith(ButtonDoor(40));
    PinHero(Vector3(30, 1, 0));
    Put("Gate", Vector3(20, 3.1f, 0));
    w->Step(30);
    EXPECT_NEAR(Open(), 0, 1e-4);
}

std::string Watcher(const std::string& type, float capAbove, float speed = 3);

TEST_F(Buttons, AFastSeparateGateClosesOntoItsHingeAndStays) {
    BuildWith(Watcher("Doors", 1, 40));
    Put("W", Vector3(20, 3.1f, 0));
    w->Step(30);
    EXPECT_NEAR(Pos("W").y, 2, 1e-4);
}

TEST_F(Buttons, TheLastWeightToLeaveLiftsTheButtonWhileAnotherStillLiesOnIt) {
    BuildWith(ButtonDoor() + "," + platetest::Weight("Box1", "Pushable", 9.5f, 1) + "," +
              platetest::Weight("Box2", "ballUnfreezer", 10.5f, 1));
    PinHero(Vector3(30, 1, 0));
    w->Step(5);
    EXPECT_TRUE(Down());
    Put("Box2", Vector3(40, 1, 0));
    w->Step(2);
    EXPECT_FALSE(Down());
}

TEST_F(Buttons, EveryGearOfBothListsTurns) {
    BuildWith(ButtonDoor());
    PinHero(Vector3(11, 1, 0));
    w->Step(8);
    for (const char* g : {"G1", "G2", "G3"})
        EXPECT_GT(Quaternion::Angle(Quaternion::identity(), w->Object(g).transform().rotation()), 1) << g;
}

// A gate and the generator door watching a cap of their own; the cap is placed by hand.
std::string Watcher(const std::string& type, float capAbove, float speed) {
    return R"({"name": "W", "position": [20, 2, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": ")" +
           type +
           R"(", "door": "W", "button": "WCap", "receiver": "WRecv", "doorhinge": "WHinge", "speed": )" +
           Num(speed) + R"(,
           "traveldistance": 4, "gears": ["WG"]}]},
        {"name": "WCap", "position": )" +
           At(10, 0.5f + capAbove) + R"(}, {"name": "WRecv", "position": [10, 0.5, 0]},
        {"name": "WHinge", "position": [20, 2, 0]}, {"name": "WG"})";
}

TEST_F(Buttons, AGateOpensWithItsCapWithinHalfAUnitAndTheClosingMoveWinsFromPointFour) {
    struct Case {
        float capAbove;
        float startOpen;
        int sign; // +1 opens, -1 closes, 0 stays
    };
    for (const Case c : {Case{0.05f, 0, 1}, Case{0.45f, 2, -1}, Case{0.6f, 2, -1}, Case{0.6f, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.capAbove << " " << c.startOpen);
        BuildWith(Watcher("Doors", c.capAbove));
        Put("W", Vector3(20, 2 + c.startOpen, 0));
        w->Step(10);
        const float moved = Pos("W").y - 2 - c.startOpen;
        if (c.sign == 0)
            EXPECT_NEAR(moved, 0, 1e-5);
        else
            EXPECT_GT(moved * static_cast<float>(c.sign), 0.2f);
    }
}

TEST_F(Buttons, TheGeneratorDoorOpensAndNeverCloses) {
    BuildWith(Watcher("ButtonGenerator", 0.05f));
    w->Step(150);
    EXPECT_GT(Pos("W").y - 2, 4);
    EXPECT_LT(Pos("W").y - 2, 4.1f);
    Put("WCap", Vector3(10, 3, 0));
    w->Step(30);
    EXPECT_GT(Pos("W").y - 2, 4);
}

TEST_F(Buttons, TheIslandRisesOnlyWithBothButtonsDownAndHoldsWhereItIs) {
    BuildWith(R"({"name": "mountainMovingSound", "components": [{"type": "AudioSource", "clip": "moving"}]},
        {"name": "mountainStopSound", "components": [{"type": "AudioSource", "clip": "stop"}]},
        {"name": "Island", "position": [0, 30, 0], "components": [{"type": "AudioSource"},
          {"type": "FloatingIsland", "button": "B1", "receiver": "R1", "secondbutton": "B2", "secondreceiver": "R2",
           "greenlight01": "L1", "redlight01": "L2", "greenlight02": "L3", "redlight02": "L4",
           "buttonpress": "press"}]},
        {"name": "B1", "position": [50, 1, 0]}, {"name": "R1", "position": [50, 0.8, 0]},
        {"name": "B2", "position": [60, 1, 0]}, {"name": "R2", "position": [60, 0.8, 0]},
        {"name": "L1"}, {"name": "L2"}, {"name": "L3"}, {"name": "L4"})");
    const float y0 = Pos("Island").y;
    Put("B1", Pos("R1"));
    w->Step(30);
    EXPECT_FLOAT_EQ(Pos("Island").y, y0);
    EXPECT_EQ(Clips("Island"), 1); // the single press sound
    Put("B2", Pos("R2"));
    w->Step(270); // 9 s
    EXPECT_NEAR(Pos("Island").y - y0, 50, 0.6f);
    Put("B2", Vector3(60, 1, 0));
    const float held = Pos("Island").y;
    w->Step(60);
    EXPECT_FLOAT_EQ(Pos("Island").y, held);
    Put("B2", Pos("R2"));
    w->Step(400);
    EXPECT_NEAR(Pos("Island").y - y0, 100, 1e-3);
}

} // namespace
