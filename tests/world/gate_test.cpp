// What the plates drive: gates in their three styles with their travel and arrival sounds, the bridge that
// lowers once and for good, the push gear that completes its gear train, the followers, the hanging weight
// and the bridge house.
#include <gtest/gtest.h>

#include <cmath>

#include "hero/TuvoController.h"
#include "hero/pickupTuvo.h"
#include "platform/anim/Animator.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"
#include "tests/world/PlateScene.h"
#include "world/bridge.h"
#include "world/bridgeHouse.h"
#include "world/door.h"
#include "world/pushGear.h"

using platetest::Level;
using platform::testing::InputDriver;

namespace {

// The stop names do not match the direction the bar moves. In the tests below, kDownStop sounds
// when the bar arrives at its raised marker and kUpStop when it is back at its start, while
// kGoingUp and kGoingDown do follow the bar.
constexpr const char* kUpStop = "event:/Environment/ENV_Gate_Up_Stop";
constexpr const char* kDownStop = "event:/Environment/ENV_Gate_Down_Stop";
constexpr const char* kGoingUp = "event:/Environment/ENV_Gate_Going_Up";
constexpr const char* kGoingDown = "event:/Environment/ENV_Gate_Going_Down";

struct Gates : Level {
    // gateKeys is spliced in behind keys that are already written, so a non-empty value must begin
    // with a comma. extra holds whole scene objects without a leading comma, which is added here.
    // top is the marker's position as JSON text.
    void Build(const std::string& gateKeys = R"(, "upDoor": true)", const std::string& extra = "",
               platform::testing::WorldOptions wo = {}, const std::string& top = "[0, 6, 0]") {
        BuildWith(
            platetest::Plate("Plate", 10, R"(, "myDoor": "Gate")") + "," +
                platetest::Gate("Gate", 20, "Plate", gateKeys, top) +
                R"(, {"name": "GateGear", "components": [{"type": "buttonGear", "myDoor": "Gate", "gearSpeed": 30}]})" +
                (extra.empty() ? "" : "," + extra),
            {}, 1, wo);
    }
    door& gate() { return w->Get<door>("Gate"); }
    float BarY() { return Pos("Gate/Bar").y; }
    // The angle turned by an object about one of its own axes since `from`.
    float Turned(const std::string& path, const Quaternion& from, const Vector3& axis) {
        // Inverse(from) * now leaves just the turn made since `from`, expressed in the object's
        // own axes, so the parent's pose and the starting rotation drop out.
        const Quaternion q = Quaternion::Inverse(from) * w->Object(path).transform().localRotation();
        float angle = Quaternion::Angle(q, Quaternion::identity());
        // Quaternion::Angle has no sign, so the direction comes from a probe vector perpendicular
        // to the axis. For the z axis the probe is (1, 0, 0): a quarter turn forward carries it to
        // (0, 1, 0), the cross product is (0, 0, 1), and its positive dot with the axis keeps the
        // angle positive. A probe parallel to the axis would not move and would give no direction.
        const Vector3 probe = std::abs(axis.x) > 0.5f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        const Vector3 turnedProbe = q * probe;
        return Vector3::Dot(Vector3::Cross(probe, turnedProbe), axis) < 0 ? -angle : angle;
    }
};

TEST_F(Gates, AGateRisesWhileItsPlateIsPressedAndComesBackWhenReleasedWithItsSounds) {
    Build();
    // Its first frame at the start plays the up-stop once.
    EXPECT_EQ(OneShots(kUpStop), 1);
    // Five idle frames show that the stop belongs to the first frame and is not repeated while the
    // gate rests.
    w->Step(5);
    EXPECT_EQ(OneShots(kUpStop), 1);
    EXPECT_FALSE(gate().ismoving);

    MoveHero(10);
    // Waiting for ison, not for a fixed number of frames, puts the first height sample inside the
    // press, so the frames the plate needs to react do not count as travel time.
    while (!w->Get<pressurePlateEngine>("Plate").ison)
        w->Step();
    const float y0 = BarY();
    w->Step(15); // half a second
    EXPECT_NEAR(BarY() - y0, 1.0, 1e-3);
    // The bar starts at 2 and the weight at 5, so both differences measure distance from the
    // start: with the bar at 3 the weight must be at 4.
    EXPECT_NEAR(5 - Pos("Gate/Weight").y, BarY() - 2, 1e-3); // the counterweight goes down as fast
    // movingDown is the flag for travel toward the marker, although this bar is rising; movingUp
    // is set on the way back, as checked further down.
    EXPECT_TRUE(gate().movingDown && gate().ismoving);
    EXPECT_FALSE(gate().movingUp);
    EXPECT_EQ(Starts(kGoingUp), 1);
    // While it travels the plate's gear turns about its right axis, the follower about its forward axis,
    // each at its own rate.
    const Quaternion plateGear0 = w->Object("Plate/Gear").transform().localRotation();
    const Quaternion follower0 = w->Object("GateGear").transform().localRotation();
    // Ten frames are a third of a second, so the plate's gear should turn 30 degrees and the
    // follower 10. The gate is still travelling for the whole sample: 4 units at 2 a second take
    // about 60 frames, and about 25 have passed by its end.
    w->Step(10);
    EXPECT_NEAR(Turned("Plate/Gear", plateGear0, Vector3(1, 0, 0)), 90.f * 10 / 30, 0.01);
    EXPECT_NEAR(Turned("GateGear", follower0, Vector3(0, 0, 1)), 30.f * 10 / 30, 0.01);

    // With these 60 frames about 85 have passed since the press, more than the 60 or so that the
    // full travel needs.
    w->Step(60);
    EXPECT_LT(6 - BarY(), 0.1); // it stops within 0.1 of its marker
    EXPECT_TRUE(gate().doorOpen);
    EXPECT_FALSE(gate().ismoving);
    EXPECT_EQ(OneShots(kDownStop), 1);
    // A lower bound, because this test does not fix how many times the travel sound may be told to
    // stop.
    EXPECT_GE(Stops(kGoingUp), 1);

    // Released at its end, the gate goes back at once, but its closing event waits until it is more than
    // 0.2 from the end.
    MoveHero(0);
    while (w->Get<pressurePlateEngine>("Plate").ison)
        w->Step();
    // The check runs before each step while the closing event has not yet started, so the gap may
    // be at most 0.2 plus the frame that crosses it. One frame moves the bar 2/30, about 0.067,
    // hence the 0.07. The limit of 30 frames lets a missing event fail the count below.
    for (int i = 0; i < 30 && Starts(kGoingDown) == 0; ++i) {
        EXPECT_LE(6 - BarY(), 0.2 + 0.07);
        w->Step();
    }
    EXPECT_EQ(Starts(kGoingDown), 1);
    EXPECT_GT(6 - BarY(), 0.2);
    EXPECT_TRUE(gate().movingUp && gate().ismoving);
    // 80 frames outlast the 60 or so that the 4 units back take, so the gate must have arrived.
    w->Step(80);
    EXPECT_LT(BarY() - 2, 0.1);
    EXPECT_NEAR(5 - Pos("Gate/Weight").y, BarY() - 2, 1e-3);
    EXPECT_FALSE(gate().doorOpen);
    // The second of two: the first came from the gate's opening frame, this one from its return to
    // the start.
    EXPECT_EQ(OneShots(kUpStop), 2);
    EXPECT_EQ(Starts(kGoingDown), 1);
    EXPECT_GE(Stops(kGoingDown), 1);
}

// With isHorizontal the bar still covers its 4 units here, but the weight has to stay at its
// starting height of 5. The return is caused by the reset and not by walking the hero off the
// plate.
TEST_F(Gates, AHorizontalGateMovesBothWaysWithoutACounterweightAndFollowsTheWorldReset) {
    Build(R"(, "isHorizontal": true)");
    MoveHero(10);
    // Three seconds, where the travel takes two; the rest covers the time the plate needs to
    // notice the hero.
    w->Step(90);
    EXPECT_LT(6 - BarY(), 0.1);
    EXPECT_NEAR(Pos("Gate/Weight").y, 5, 1e-6);
    EXPECT_EQ(Starts(kGoingUp), 1);
    // The blackout puts the hero back at his start and releases the plate; the gate follows.
    StepThroughBlackout();
    w->Step(90);
    EXPECT_LT(BarY() - 2, 0.1);
    EXPECT_EQ(Starts(kGoingDown), 1);
}

// A bridge-style gate slides along -x toward its marker 5 units away, only while its push gear (here a
// stand-in that the test slots in) is in place.
struct BridgeGate : Gates {
    void Rebuild(platform::testing::WorldOptions wo = {}) {
        // The pushGear component is disabled, so it serves here as a holder for the inPlace flag,
        // which the tests set by hand. The marker is given relative to the gate at x = 20, so the
        // bar slides from 20 to 15 at an unchanged height of 2.
        Gates::Build(R"(, "isBridge": true, "missingGear": "Loose", "doorSpeed": 2)",
                     R"({"name": "Loose", "components": [{"type": "pushGear", "enabled": false}]})", wo,
                     "[-5, 2, 0]");
    }
    float BarX() { return Pos("Gate/Bar").x; }
};

TEST_F(BridgeGate, ABridgeStyleGateMovesOnlyWhileThePushGearIsInPlace) {
    Rebuild();
    MoveHero(10);
    // One second on the plate would be worth 2 units of travel if the missing gear did not hold
    // the gate.
    w->Step(30);
    EXPECT_NEAR(BarX(), 20, 1e-6);
    w->Get<pushGear>("Loose").inPlace = true;
    w->Step(30); // one second at 2 units a second
    // The tolerance is one frame of travel, 2/30 or about 0.067, so the gate may start a frame
    // early or late.
    EXPECT_NEAR(BarX(), 18, 0.07);
    EXPECT_EQ(Starts(kGoingUp), 1);
    w->Get<pushGear>("Loose").inPlace = false;
    // The plate is released while the gear is out. The gate has to stay halfway, because the gear
    // gates the way back as well as the way out.
    MoveHero(0);
    w->Step(30);
    EXPECT_NEAR(BarX(), 18, 0.07); // nor back
    w->Get<pushGear>("Loose").inPlace = true;
    // Putting the gear back is enough to resume the return: 2 units take about 30 of these 60
    // frames.
    w->Step(60);
    EXPECT_NEAR(BarX(), 20, 0.1);
    EXPECT_EQ(Starts(kGoingDown), 1);
}

TEST_F(BridgeGate, ALongFrameStopsABridgeStyleGateAtItsMarkerInsteadOfCarryingItPast) {
    // At 0.3 seconds a frame the gate would move 0.6 at a time, wider than the whole 0.2 window
    // around the marker. From 20, eight such steps reach 15.2 and the ninth would land on 14.6,
    // past the window on the other side, so the last step has to end at the marker. The ordinary
    // frame time runs first as the reference.
    for (double dt : {1.0 / 30, 0.3}) {
        SCOPED_TRACE(dt);
        platform::testing::WorldOptions wo;
        wo.frameDt = dt;
        Rebuild(wo);
        w->Get<pushGear>("Loose").inPlace = true;
        MoveHero(10);
        // Six seconds leave ample room, since 5 units at 2 a second take 2.5.
        w->StepSeconds(6);
        // Long frames must not stop the plate from registering the hero. Without a pressed plate
        // the position checks below would say nothing about overshoot.
        ASSERT_TRUE(w->Get<pressurePlateEngine>("Plate").ison);
        // It ends within the 0.1 window of its marker and stays there.
        EXPECT_LE(std::abs(BarX() - 15), 0.1);
        EXPECT_FALSE(gate().ismoving);
        // The way back has to obey the same window, this time around the start at 20.
        MoveHero(0);
        w->StepSeconds(6);
        EXPECT_LE(std::abs(BarX() - 20), 0.1);
    }
}

TEST_F(BridgeGate, AtTheGamesFrameRateTheGateStepsAtItsSpeedToTheEndOfItsWindow) {
    Rebuild();
    // The gear is set in place before the hero arrives, so the plate's press alone starts the
    // travel.
    w->Get<pushGear>("Loose").inPlace = true;
    MoveHero(10);
    // Whole steps of 2/30 until the gate is within 0.1 of its marker, then none.
    const float step = 2.f / 30;
    int steps = 0;
    for (int i = 0; i < 100; ++i) {
        const float before = BarX();
        w->Step();
        const float moved = before - BarX();
        // Frames without movement, before the press registers and after the arrival, are not
        // counted. A shortened last step would be counted and would fail the size check, so this
        // also shows that the gate does not snap onto its marker at this frame rate.
        if (moved > 0) {
            ++steps;
            EXPECT_NEAR(moved, step, 1e-4) << i;
        }
    }
    // After 73 steps the bar has covered 4.867 and is 0.133 short, still outside the window. Step
    // 74 brings it to 4.933, a gap of 0.067, and the travel ends. The 100 frames of the loop leave
    // 26 for the plate to react.
    EXPECT_EQ(steps, 74);
    EXPECT_LT(std::abs(BarX() - 15), 0.1);
}

// The bridge: a deck 4 units above its marker, lowered by the plate once the push gear is in its slot.
struct Bridge : Level {
    void Build(bool gearInPlace) {
        // The plate gets references to both the bridge and the push gear, so it can turn its own
        // gear and play its loop clip while the bridge refuses to move.
        const std::string bridgeKeys = R"(, "bridgeButton": true, "myBridge": "Bridge", "pushGear": "Loose",
            "GearMoving": "Plate/Loop")";
        // The bridge stands at height 0, so the children's heights are world heights: the deck
        // travels from 5 to 1. The disabled pushGear again only carries inPlace, this time fixed
        // in the scene. BridgeGear and SmallDoor follow the bridge at rates of their own, which
        // lets the tests tell them apart from the deck.
        BuildWith(platetest::Plate("Plate", 10, bridgeKeys) + R"(,
            {"name": "Bridge", "position": [30, 0, 0], "components": [{"type": "bridge", "myButton": "Plate",
                "theDoor": "Bridge/Deck", "doorDown": "Bridge/Down", "missingGear": "Loose", "myGearOne": "Bridge/G1",
                "myGearTwo": "Bridge/G2", "myGearThree": "Bridge/G3"}],
             "children": [{"name": "Deck", "position": [0, 5, 0]}, {"name": "Down", "position": [0, 1, 0]},
                          {"name": "G1"}, {"name": "G2"}, {"name": "G3"}]},
            {"name": "Loose", "components": [{"type": "pushGear", "enabled": false, "inPlace": )" +
                  std::string(gearInPlace ? "true" : "false") + R"(}]},
            {"name": "BridgeGear", "components": [{"type": "bridgeGear", "myBridge": "Bridge", "gearSpeed": 45}]},
            {"name": "SmallDoor", "components": [{"type": "smallDoor", "myParent": "Bridge", "speed": 1,
                "theDoor": "SmallDoor/Door", "theWeight": "SmallDoor/Weight"}],
             "children": [{"name": "Door", "position": [0, 3, 0]}, {"name": "Weight", "position": [1, 3, 0]}]})");
    }
    bridge& deck() { return w->Get<bridge>("Bridge"); }
    float DeckY() { return Pos("Bridge/Deck").y; }
};

TEST_F(Bridge, WithoutItsGearTheBridgeStaysUpWhileThePlatesGearTrainSpinsIdle) {
    Build(false);
    MoveHero(10);
    w->Step(30);
    EXPECT_NEAR(DeckY(), 5, 1e-6);
    EXPECT_FALSE(deck().closed);
    EXPECT_EQ(OneShots("event:/Environment/ENV_Bridge_Movement"), 0);
    EXPECT_EQ(Clips("Plate/Loop"), 1); // plays unless playing
    // A loose bound, since the frames before the press registers are included in the 30.
    EXPECT_GT(Quaternion::Angle(w->Object("Plate/Gear").transform().localRotation(), Quaternion::identity()),
              30);
    MoveHero(0);
    w->Step(5);
    // Leaving the plate must stop the loop clip, and by a single call even though several frames
    // pass.
    EXPECT_EQ(Clips("Plate/Loop", "stop"), 1);
}

TEST_F(Bridge, TheBridgeLowersWhilePressedStopsWhenReleasedAndNeverRisesAgain) {
    Build(true);
    MoveHero(10);
    while (!w->Get<pressurePlateEngine>("Plate").ison)
        w->Step();
    // One second from a registered press: the deck goes from 5 to 3, with one frame of travel,
    // 0.067, as tolerance.
    w->Step(30);
    EXPECT_NEAR(DeckY(), 3, 0.07); // 2 units a second
    EXPECT_TRUE(deck().movingDown && deck().ismoving);
    EXPECT_EQ(OneShots("event:/Environment/ENV_Bridge_Movement"), 1);
    // Its three gears turn at 100 degrees a second; the followers slide and turn with it.
    EXPECT_NEAR(Quaternion::Angle(w->Object("Bridge/G1").transform().localRotation(), Quaternion::identity()),
                100, 4);
    EXPECT_NEAR(
        Quaternion::Angle(w->Object("BridgeGear").transform().localRotation(), Quaternion::identity()), 45,
        2);
    // At speed 1 the small door has sunk from 3 to 2 while its weight has risen from 3 to 4. The
    // tolerance of 0.04 is just over one of its frames, 1/30.
    EXPECT_NEAR(Pos("SmallDoor/Door").y, 2, 0.04);
    EXPECT_NEAR(Pos("SmallDoor/Weight").y, 4, 0.04);

    MoveHero(0);
    while (w->Get<pressurePlateEngine>("Plate").ison)
        w->Step();
    // Sampled after the plate has switched off, because the deck may go on sinking until then.
    const float half = DeckY();
    w->Step(30);
    EXPECT_NEAR(DeckY(), half, 1e-6);
    EXPECT_FALSE(deck().movingUp);

    MoveHero(10);
    // About 2 units remain, which take 30 frames, so 60 are enough for the arrival and its stop
    // sound.
    w->Step(60);
    EXPECT_LT(DeckY() - 1, 0.1); // within 0.1 of its marker
    // Kept for exact comparison: after the bridge is down, neither a release nor a death may shift
    // the deck by even a rounding error.
    const float down = DeckY();
    EXPECT_TRUE(deck().closed);
    EXPECT_TRUE(deck().bridgeInPlace);
    // Still one after the second press: resuming a half-lowered bridge does not play the movement
    // sound again.
    EXPECT_EQ(OneShots("event:/Environment/ENV_Bridge_Movement"), 1);
    EXPECT_EQ(OneShots("event:/Environment/ENV_Bridge_Movement_Stop"), 1);

    MoveHero(0);
    w->Step(60);
    EXPECT_EQ(DeckY(), down);
    // A death re-arms its one-shots only: the lowered bridge stays, and the next press at the bottom plays
    // the stop again.
    StepThroughBlackout();
    EXPECT_EQ(DeckY(), down);
    EXPECT_TRUE(deck().bridgeInPlace);
    MoveHero(10);
    w->Step(10);
    EXPECT_EQ(OneShots("event:/Environment/ENV_Bridge_Movement"), 1); // it did not move
    EXPECT_EQ(OneShots("event:/Environment/ENV_Bridge_Movement_Stop"), 2);
}

// The push gear rolls on the ground toward its slot at x = 40; the bridge's deck is up.
struct Gear : Level {
    void Build() {
        // One child, G, fills all three gear slots of the bridge, since these tests do not look at
        // its rotation. The loose gear starts at x = 34, 6 units short of the slot. The animator
        // has a single state and the one parameter, Push, that the tests read.
        BuildWith(platetest::Plate("Plate", 10, R"(, "bridgeButton": true, "myBridge": "Bridge",
                      "pushGear": "LooseGear", "GearMoving": "Plate/Loop")") +
                  R"(,
            {"name": "Bridge", "position": [30, 0, 0], "components": [{"type": "bridge", "myButton": "Plate",
                "theDoor": "Bridge/Deck", "doorDown": "Bridge/Down", "missingGear": "LooseGear", "myGearOne": "Bridge/G",
                "myGearTwo": "Bridge/G", "myGearThree": "Bridge/G"}],
             "children": [{"name": "Deck", "position": [0, 5, 0]}, {"name": "Down", "position": [0, 1, 0]},
                          {"name": "G"}]},
            {"name": "LooseGear", "position": [34, 0.6, 0], "components": [
                {"type": "Rigidbody", "constraints": 8}, {"type": "SphereCollider", "radius": 0.5},
                {"type": "pushGear", "pushgearEnd": "Slot", "myBridge": "Bridge"}]},
            {"name": "Slot", "position": [40, 0.6, 0]},
            {"name": "Corvel_Loops_JNT_Baked_v01", "components": [{"type": "Animator", "controller": {
                "parameters": [{"name": "Push"}], "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}}]})");
    }
    pushGear& gear() { return w->Get<pushGear>("LooseGear"); }
    bool Push() { return w->Get<platform::Animator>("Corvel_Loops_JNT_Baked_v01").GetBool("Push"); }
    // Loose means that gravity acts, physics moves the body and the collider is solid. The three
    // are joined, so a false result says that at least one of them has changed, not which.
    bool Loose() {
        auto& body = w->Get<platform::Rigidbody>("LooseGear");
        return body.useGravity && !body.isKinematic &&
               !w->Get<platform::SphereCollider>("LooseGear").isTrigger;
    }
};

TEST_F(Gear, TheHeroTouchingTheGearPushesAndLettingGoStopsIt) {
    Build();
    // The gear's left edge is at 34 - 0.5 = 33.5, so the hero stands 0.4 from it, near enough for
    // his collider to touch it.
    Put("Player", Vector3(33.1f, 1, 0));
    w->Step(3);
    EXPECT_TRUE(Push());
    // The gear is given speed just before the hero is taken away. A gear already at rest would
    // pass the check below without anything having stopped it.
    w->Get<platform::Rigidbody>("LooseGear").SetVelocity(Vector3(3, 0, 0));
    Put("Player", Vector3(20, 1, 0));
    w->Step();
    EXPECT_FALSE(Push());
    EXPECT_LT(w->Get<platform::Rigidbody>("LooseGear").velocity().magnitude(), 0.5);
}

TEST_F(Gear, NearItsSlotTheGearSlidesInByItselfAndCountsAsInPlaceWithinATenth) {
    Build();
    EXPECT_TRUE(Loose());
    // Counting by the id of this gear's own event instance keeps other plays of the same path out
    // of the result.
    const uint64_t slotIn = gear().slotInGear.id();
    Put("LooseGear", Vector3(37.8f, 0.6f, 0)); // 2.2 from the slot
    // One frame is enough to take the gear out of physics and start the sound, but not to finish
    // the slide, so inPlace must still be false.
    w->Step();
    EXPECT_FALSE(Loose());
    EXPECT_FALSE(gear().inPlace);
    EXPECT_EQ(Starts("event:/Environment/OBJ_House_Gear_Slot_In", slotIn), 1);
    w->Step(20);
    EXPECT_TRUE(gear().inPlace);
    EXPECT_LT(Vector3::Distance(Pos("LooseGear"), Pos("Slot")), 0.1);
    // Still one start after the whole slide, so the sound is not restarted on each frame near the
    // slot.
    EXPECT_EQ(Starts("event:/Environment/OBJ_House_Gear_Slot_In", slotIn), 1);
}

TEST_F(Gear, ADeathBeforeTheBridgeIsDownPutsTheGearBackLooseButNotOnceItIsDown) {
    Build();
    Put("LooseGear", Vector3(38, 0.6f, 0));
    w->Step(20);
    // The gear has to be in its slot first, otherwise finding it loose after the blackout would
    // prove nothing.
    ASSERT_TRUE(gear().inPlace);
    StepThroughBlackout();
    w->Step();
    EXPECT_FALSE(gear().inPlace);
    EXPECT_TRUE(Loose());
    EXPECT_NEAR(Pos("LooseGear").x, 34, 0.05);

    // Slotted in again and the bridge lowered: a death leaves it in its slot.
    Put("LooseGear", Vector3(38, 0.6f, 0));
    w->Step(20);
    MoveHero(10);
    // Three seconds on the plate, where the deck needs two for its 4 units. The gear's reset
    // depends on bridgeInPlace, so the assertion after this is the precondition for the second
    // death.
    w->Step(90);
    ASSERT_TRUE(w->Get<bridge>("Bridge").bridgeInPlace);
    StepThroughBlackout();
    EXPECT_TRUE(gear().inPlace);
    EXPECT_FALSE(Loose());
    EXPECT_LT(Vector3::Distance(Pos("LooseGear"), Pos("Slot")), 0.1);
}

TEST_F(Gear, ARollingGearPlaysItsRollAndItsStopWhenItSlows) {
    Build();
    const uint64_t roll = gear().rollGear.id(), stop = gear().stopGear.id();
    // The stop event may already have been started while the gear settled in the new scene, so the
    // check below looks for one more than this count.
    const int stopsAtStart = Starts("event:/Environment/OBJ_Push_House_Gear_Stop", stop);
    // Rolling toward negative x takes the gear away from its slot at x = 40, so the slide-in
    // cannot take over and interfere with the sounds.
    w->Get<platform::Rigidbody>("LooseGear").SetVelocity(Vector3(-3, 0, 0));
    w->Step();
    EXPECT_EQ(Starts("event:/Environment/OBJ_Push_House_Gear", roll), 1);
    w->Get<platform::Rigidbody>("LooseGear").SetVelocity(Vector3::zero());
    w->Step();
    EXPECT_EQ(Starts("event:/Environment/OBJ_Push_House_Gear_Stop", stop), stopsAtStart + 1);
    EXPECT_GE(Stops("event:/Environment/OBJ_Push_House_Gear", roll), 1);
}

// The hanging weight above the plate at x = 10, with a trigger zone that bullets hit.
struct Hanging : Level {
    void Build() {
        // The weight hangs tilted by 20 degrees, which makes a lost rotation visible after the
        // reset. Its solid box is 0.8 wide, while the trigger around it has a radius of 1, so a
        // bullet can enter the zone without striking the box.
        BuildWith(platetest::Plate("Plate", 10) + R"(,
            {"name": "Schnitzel", "tag": "Schnitzel", "position": [10, 6, 0], "rotation": [0, 0, 20], "components": [
                {"type": "Rigidbody", "useGravity": false, "constraints": 8},
                {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
                {"type": "schnitzleFall", "button": "Plate"}, {"type": "SchnitzleHit"}],
             "children": [{"name": "HitZone", "components": [
                {"type": "SphereCollider", "isTrigger": true, "radius": 1}]}]},
            {"name": "Bullet", "tag": "Gun", "position": [-50, 6, 0], "components": [
                {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.1}]})");
    }
    void Shoot() {
        // The frame spent far away takes the bullet out of the zone, so the second placement is a
        // new entry even when Shoot is called again. At 10.7 the bullet is 0.7 from the centre,
        // inside the zone's radius of 1, and its near edge at 10.6 clears the tilted box, which
        // reaches to about 10.51.
        Put("Bullet", Vector3(-50, 6, 0));
        w->Step();
        Put("Bullet", Vector3(10.7f, 6, 0));
        w->Step();
    }
    Vector3 WeightPos() { return Pos("Schnitzel"); }
};

TEST_F(Hanging, ABulletDropsTheWeightOnlyWhileThePlateIsPressedAndItPressesThePlateAsAWeight) {
    Build();
    Shoot();
    w->Step(10);
    EXPECT_NEAR(WeightPos().y, 6, 1e-4);
    // The hero stands 1.1 left of the plate's centre, which still presses it but keeps him from
    // standing right under the weight.
    MoveHero(8.9f);
    w->Step(5);
    ASSERT_TRUE(plate().ison);
    Shoot();
    w->Step(60);
    EXPECT_LT(WeightPos().y, 1);
    EXPECT_TRUE(plate().schnitzelIsOn);
    EXPECT_GE(OneShots("event:/Environment/OBJ_House_Weight_Impact"), 1); // once for each landing
}

TEST_F(Hanging, TheBlackoutHangsTheWeightAgainAtItsStartPoseAndAtRest) {
    Build();
    MoveHero(8.9f);
    w->Step(5);
    Shoot();
    // The assertion after this makes sure the weight has left its place, so the blackout has a
    // fall to undo.
    w->Step(12); // falling
    ASSERT_LT(WeightPos().y, 5.5);
    StepThroughBlackout();
    // A second of waiting would expose leftover speed or gravity, either of which would carry the
    // weight away from 6.
    w->Step(30);
    EXPECT_NEAR(WeightPos().y, 6, 1e-4);
    EXPECT_LT(Quaternion::Angle(w->Object("Schnitzel").transform().rotation(), Quaternion::Euler(0, 0, 20)),
              0.01);
    EXPECT_FALSE(w->Get<platform::Rigidbody>("Schnitzel").useGravity);
}

// The house at x = 70: a door trigger holding the inside spot; the outside spot is left of it.
struct House : Level {
    void Build() {
        // The trigger spans x = 68 to 72, so the inside spot at 71 lies within it and the outside
        // spot at 66 does not. That keeps the door button available indoors and hides it once the
        // hero is out. CamControls 22, Tuvo_Body and the two floors are not named by any component
        // key here, so their exact names matter.
        BuildWith(R"(
            {"name": "House", "position": [70, 1, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
                {"type": "bridgeHouse", "blackout": "PlaneIn", "blackout2": "PlaneOut", "houseContents": "Inside",
                 "houseOutside": "Outside", "playerInsidePos": "InsideSpot", "playerOutsidePos": "OutsideSpot"}]},
            {"name": "InsideSpot", "position": [71, 1, 0]}, {"name": "OutsideSpot", "position": [66, 1, 0]},
            {"name": "Inside"}, {"name": "Outside"},
            {"name": "PlaneIn", "components": [{"type": "MeshRenderer", "materials": [{"color": [0, 0, 0, 0]}]}]},
            {"name": "PlaneOut", "components": [{"type": "MeshRenderer", "materials": [{"color": [0, 0, 0, 0]}]}]},
            {"name": "instantiater_part01", "components": [{"type": "instantiateLevels", "doorBtn": "DoorButton"}]},
            {"name": "DoorButton"}, {"name": "CamControls 22"}, {"name": "Tuvo_Body"},
            {"name": "FloorEnterHouseDisappear", "components": [{"type": "MeshRenderer"}]},
            {"name": "FloorEnterHouseDisappearBG", "components": [{"type": "MeshRenderer"}]})");
    }
    bridgeHouse& house() { return w->Get<bridgeHouse>("House"); }
    bool Shown(const std::string& n) { return w->Object(n).activeSelf(); }
    float Alpha(const std::string& plane) { return w->Get<platform::Renderer>(plane).material().color.a; }
    // True when both floors are drawn; a false result needs just one of them switched off.
    bool FloorsOn() {
        return w->Get<platform::Renderer>("FloorEnterHouseDisappear").enabled() &&
               w->Get<platform::Renderer>("FloorEnterHouseDisappearBG").enabled();
    }
    void ThroughDoor() {
        // The button is held for one frame and released after it, so each call costs a frame.
        // Tests that count fade frames have to include it.
        InputDriver touch(*w);
        touch.Press("ThroughDoor");
        w->Step();
        touch.Release("ThroughDoor");
    }
};

TEST_F(House, GoingInAndOutFadesToBlackSwapsTheRoomsAndMovesTheHero) {
    Build();
    EXPECT_FALSE(Shown("DoorButton"));
    EXPECT_FALSE(Shown("Inside"));
    EXPECT_TRUE(Shown("Outside"));
    Put("Player", Vector3(69, 1, 0));
    w->Step(2);
    EXPECT_TRUE(Shown("DoorButton"));
    ThroughDoor();
    EXPECT_TRUE(house().fadeit);
    // Starts at one because ThroughDoor has already run the first frame of the fade.
    int fades = 1;
    for (; fades < 30 && !house().entered; ++fades) {
        // Until the screen is black the room must not be swapped, or the player would see it
        // change.
        EXPECT_FALSE(Shown("Inside"));
        w->Step();
    }
    // Toward black by 12 x frame time of the way left: above 0.95 in the sixth frame (1 - 0.6^6).
    EXPECT_EQ(fades, 6);
    EXPECT_GT(Alpha("PlaneIn"), 0.95);
    EXPECT_TRUE(Shown("Inside"));
    EXPECT_FALSE(Shown("Outside"));
    EXPECT_FALSE(Shown("CamControls 22"));
    EXPECT_NEAR(Pos("Player").x, 71, 0.05);
    EXPECT_FALSE(house().fadeit);
    w->Step();
    EXPECT_LT(Alpha("PlaneIn"), 0.95); // clearing from the next frame on
    EXPECT_FALSE(FloorsOn());

    w->Step(10);
    // The same button leads out again, but through the second fade flag, because the hero now
    // counts as entered.
    ThroughDoor();
    EXPECT_TRUE(house().fadeit2);
    for (int i = 0; i < 30 && house().entered; ++i)
        w->Step();
    EXPECT_FALSE(Shown("Inside"));
    EXPECT_TRUE(Shown("Outside"));
    EXPECT_TRUE(Shown("CamControls 22"));
    EXPECT_NEAR(Pos("Player").x, 66, 0.05);
    w->Step();
    EXPECT_TRUE(FloorsOn());
    w->Step(2);
    EXPECT_FALSE(Shown("DoorButton")); // he is out of the door's trigger
}

TEST_F(House, TheDoorButtonDuringTheGoingInFadeDoesNotStartAGoingOutFade) {
    Build();
    Put("Player", Vector3(69, 1, 0));
    w->Step(2);
    ThroughDoor();
    // With the first press, this frame and the second press, three of the six fade frames have
    // run, so the hero is not yet inside when the button is pressed again.
    w->Step();
    ThroughDoor();
    EXPECT_FALSE(house().fadeit2);
    for (int i = 0; i < 30 && !house().entered; ++i)
        w->Step();
    // A going-out fade that had been queued would finish well within these 30 frames and clear
    // entered.
    w->Step(30);
    EXPECT_TRUE(house().entered);
}

TEST_F(House, TheDogSetDownOutsideIsHiddenWhileTheHeroIsInsideAndTheDogInTheBagComesIndoors) {
    for (bool inBag : {false, true}) {
        SCOPED_TRACE(inBag ? "dog in the bag" : "dog set down outside");
        Build();
        // Whether the dog is carried is set before the door is used, and each round builds a new
        // scene, so the rounds do not affect each other.
        w->Get<pickupTuvo>("Player").grabbed = inBag;
        Put("Player", Vector3(69, 1, 0));
        w->Step(2);
        ThroughDoor();
        for (int i = 0; i < 30 && !house().entered; ++i)
            w->Step();
        w->Step();
        // A carried dog stays visible and is marked as indoors; one left outside is hidden and is
        // not.
        EXPECT_EQ(Shown("Tuvo_Body"), inBag);
        EXPECT_EQ(house().tuvoisInside, inBag);
        EXPECT_EQ(w->Get<TuvoController>("TUVO").tuvoIsIndoors, inBag);
        ThroughDoor();
        for (int i = 0; i < 30 && house().entered; ++i)
            w->Step();
        w->Step();
        // After going out, both cases end alike: the dog is visible and no longer counted as
        // inside.
        EXPECT_TRUE(Shown("Tuvo_Body"));
        EXPECT_FALSE(house().tuvoisInside);
    }
}

TEST_F(House, TheBlackoutTakesTheHeroOutWithoutMovingHimThere) {
    Build();
    Put("Player", Vector3(69, 1, 0));
    w->Step(2);
    ThroughDoor();
    for (int i = 0; i < 30 && !house().entered; ++i)
        w->Step();
    ASSERT_TRUE(house().entered);
    Blackout();
    for (int i = 0; i < 30 && house().entered; ++i) {
        w->Step();
        // While the hero still counts as inside, the view has to be hidden, so the swap back to
        // the outside never happens in sight.
        EXPECT_TRUE(life().noOneCanSee || !house().entered);
    }
    EXPECT_FALSE(house().entered);
    EXPECT_TRUE(Shown("Outside"));
    EXPECT_FALSE(Shown("Inside"));
    EXPECT_NEAR(Pos("Player").x, 0, 0.05); // where the respawn put him, not outside the door
}

} // namespace
