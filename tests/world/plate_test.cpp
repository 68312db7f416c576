// Pressure plates: each weight kind presses and releases, the rules that release a plate without an exit
// (the hero walking away, the dog taken into the bag, the drop button, the world reset, the proximity
// rule), the pad, click, flap and house-gear sounds, the flipper flaps, the island pair, and the record of
// balls on a plate.
#include <gtest/gtest.h>

#include "hero/pickupTuvo.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/world/PlateScene.h"
#include "world/pressurePlateIsland.h"

using platetest::Level;
using platform::testing::InputDriver;

namespace {

// The press and the release both play this one event, as the instances pressurePadOn and
// pressurePadOff. Tests tell them apart by instance id, and leave the id out where neither may
// start.
constexpr const char* kPad = "event:/Environment/OBJ_Pressure_Pad_On_Start";

struct Plates : Level {
    // The text in keys is pasted inside the plate's own JSON, so it must start with a comma. The
    // text in extra holds further scene objects without a leading comma, because the comma is
    // added here when extra is not empty.
    void Build(const std::string& extra, const std::string& keys = "") {
        BuildWith(platetest::Plate("Plate", 10, keys) + (extra.empty() ? "" : "," + extra));
    }
    float MeshY() { return Pos("Plate/Mesh").y; }
};

struct KindCase {
    const char* kind;
    const char* extra;  // the weight, waiting away from the plate
    const char* object; // what is put on the plate
    // A pointer to member lets one loop read a different presence flag for each row.
    bool pressurePlateEngine::*presence;
    const char* leaving; // the exit's log line
};

TEST_F(Plates, EachWeightKindPressesThePlateSinksItAndReleasesItWhenItLeaves) {
    // The hero and the dog are part of the base level, so their rows add no object. The AmmoCrate
    // row carries no tag: its name alone must make it count as a pushable. The hero's log line
    // lists the other presence flags, which must be false as he leaves.
    const KindCase cases[] = {
        {"hero", "", "Player", &pressurePlateEngine::playerIsOn,
         "schnitzel: false; pickup: false; tuvoIsOn: false"},
        {"dog", "", "TUVO", &pressurePlateEngine::tuvoIsOn, "tuvo leaving"},
        {"crate", R"({"name": "Crate", "tag": "Pushable", "position": [-30, 0.5, 0], "components": [
            {"type": "Rigidbody", "constraints": 120}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}]})",
         "Crate", &pressurePlateEngine::pushableIsOn, "Pushable leaving"},
        {"ammo crate by name", R"({"name": "AmmoCrate", "position": [-30, 0.5, 0], "components": [
            {"type": "Rigidbody", "constraints": 120}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}]})",
         "AmmoCrate", &pressurePlateEngine::pushableIsOn, "Pushable leaving"},
        {"ball", R"({"name": "Ball", "tag": "ballUnfreezer", "position": [-30, 0.5, 0], "components": [
            {"type": "Rigidbody", "constraints": 8}, {"type": "SphereCollider", "radius": 0.45}]})",
         "Ball", &pressurePlateEngine::rockIsOn, "ballUnfreezer leaving"},
        {"hanging weight",
         R"({"name": "Weight", "tag": "Schnitzel", "position": [-30, 0.5, 0], "components": [
            {"type": "Rigidbody", "constraints": 120}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}]})",
         "Weight", &pressurePlateEngine::schnitzelIsOn, "Schnitzel leaving"},
        {"levitated pickup", R"({"name": "Box", "tag": "Pickup", "position": [-30, 0.5, 0], "components": [
            {"type": "Rigidbody", "constraints": 120}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}]})",
         "Box", &pressurePlateEngine::pickupIsOn, "Pickup leaving"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Build(c.extra);
        // The ids are read before the plate is touched, so the counts below belong to exactly
        // these two instances.
        const uint64_t padOn = plate().pressurePadOn.id(), padOff = plate().pressurePadOff.id();
        // The starting place doubles as the place to return to: x = -30 for the added weights, the
        // level's own spot for the hero and the dog.
        const Vector3 away = Pos(c.object);
        EXPECT_FALSE(plate().ison);
        // The hero's centre is 1 above his feet. The 0.8 boxes start with their underside at 0.6 -
        // 0.4 = 0.2 and the 0.45 ball at 0.15, so they settle onto the plate instead of starting
        // inside the ground.
        Put(c.object, Vector3(10, c.object == std::string("Player") ? 1.f : 0.6f, 0));
        // The press needs a contact first, and the mesh then eases down. Half a second leaves room
        // for both before its height is compared with -0.15.
        w->Step(15);
        EXPECT_TRUE(plate().ison);
        EXPECT_TRUE(plate().*c.presence);
        EXPECT_EQ(plate().hitobjectName, c.object);
        EXPECT_NEAR(MeshY(), -0.15, 0.01); // sunk to its marker
        EXPECT_EQ(Starts(kPad, padOn), 1);
        EXPECT_EQ(Clips("Plate/On"), 1);
        // The impact sound belongs to the hanging weight. Comparing the member pointers picks out
        // that row; the other kinds must stay silent.
        EXPECT_EQ(OneShots("event:/Environment/OBJ_House_Weight_Impact"),
                  c.presence == &pressurePlateEngine::schnitzelIsOn ? 1 : 0);

        Put(c.object, away);
        w->Step(15);
        EXPECT_FALSE(plate().ison);
        EXPECT_FALSE(plate().*c.presence);
        EXPECT_TRUE(w->Logged(c.leaving));
        EXPECT_NEAR(MeshY(), 0, 0.01);
        EXPECT_EQ(Starts(kPad, padOff), 1);
        // At least one stop is asked for, not exactly one, so a repeated stop of an instance that
        // is already silent does not fail the test.
        EXPECT_GE(Stops(kPad, padOn), 1);
        EXPECT_EQ(Clips("Plate/Off"), 1);
        EXPECT_EQ(Starts(kPad, padOn), 1); // each pad event once per press
    }
}

TEST_F(Plates, APlateWhosePadLatchesAreBothClearNeverStartsItsPadEvents) {
    // With this latch false from the start the press and the release still happen, as the ison
    // checks show; just their pad events are held back.
    Build("", R"(, "canPlayStepOn": false)");
    MoveHero(10);
    w->Step(10);
    ASSERT_TRUE(plate().ison);
    MoveHero(0);
    w->Step(10);
    ASSERT_FALSE(plate().ison);
    EXPECT_EQ(Starts(kPad), 0);
}

TEST_F(Plates, TheHeroSteppingOffLeavesThePlateDownWhileTheDogStaysOn) {
    Build("");
    MoveHero(9.3f);
    // The two stand 1.5 apart on either side of the plate's centre, so both touch it without
    // pushing each other off.
    PutDog(10.8f);
    w->Step(10);
    ASSERT_TRUE(plate().playerIsOn && plate().tuvoIsOn);
    MoveHero(0);
    // The plate is checked after each frame. A release undone by the dog's next contact would last
    // a single frame and be missed by one check at the end.
    for (int i = 0; i < 10; ++i) {
        w->Step();
        EXPECT_TRUE(plate().ison);
    }
    EXPECT_FALSE(plate().playerIsOn);
}

// The hero's exit goes unreported: his collider is switched off and he is held 25 units away.
TEST_F(Plates, TheHeroFarFromAPlateReleasesItUnlessAnotherKindHoldsIt) {
    // In the dog's row playerIsOn stays true although the hero is gone: the dog's presence keeps
    // the distance rule from running, so nothing clears the flag. In the crate's row the rule does
    // run and clears it, and ison is true again because of the crate's contact.
    const struct {
        const char* with;
        const char* extra;
        bool pressedAfter, playerIsOnAfter;
    } cases[] = {
        {"nothing else", "", false, false},
        // A crate does not hold the plate in this rule, but presses it again at its next contact.
        {"a crate", R"({"name": "Crate", "tag": "Pushable", "position": [10.8, 0.6, 0], "components": [
            {"type": "Rigidbody", "constraints": 120}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}]})",
         true, false},
        {"the dog", "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.with);
        Build(c.extra);
        if (std::string(c.with) == "the dog") PutDog(10.8f);
        MoveHero(9.3f);
        w->Step(10);
        ASSERT_TRUE(plate().playerIsOn);
        // With his collider off, the plate gets no exit for him, which leaves the distance rule as
        // the one way his presence can end.
        w->Get<platform::CapsuleCollider>("Player").SetEnabled(false);
        auto& body = w->Get<platform::Rigidbody>("Player");
        // Without a collider nothing would hold him up. Freezing his body keeps him at x = 35,
        // which is 35 - 10 = 25 from the plate, for the frames that follow.
        body.constraints = platform::Freeze::All;
        Put("Player", Vector3(35, 1, 0));
        w->Step(3);
        EXPECT_EQ(plate().ison, c.pressedAfter);
        EXPECT_EQ(plate().playerIsOn, c.playerIsOnAfter);
        // This is the start of the hero's exit line. Its absence shows that the release came from
        // the distance and not from an ordinary exit.
        EXPECT_FALSE(w->Logged("schnitzel:")); // no exit was reported
    }
}

TEST_F(Plates, TakingTheDogIntoTheBagReleasesThePlateInThatFrame) {
    Build("");
    PutDog(10);
    w->Step(10);
    ASSERT_TRUE(plate().tuvoIsOn);
    // The test sets the flag and moves nothing, then allows a single frame, so the plate has to
    // react to the flag itself and not to the dog's leaving.
    w->Get<pickupTuvo>("Player").grabbed = true;
    w->Step();
    EXPECT_FALSE(plate().ison);
    EXPECT_FALSE(plate().tuvoIsOn);
}

TEST_F(Plates, TheDropButtonReleasesAPlateThatOnlyTheDogPressesWhileItIsHeld) {
    // One row drops: the dog with no other weight, on a plate that is neither a pipe nor a bridge
    // button. Each other row changes one of these conditions and must leave the plate down.
    const struct {
        const char* on;
        const char* keys;
        bool hero, crate, pickup;
        bool drops;
    } cases[] = {
        {"the dog alone", "", false, false, false, true},
        {"the dog and the hero", "", true, false, false, false},
        {"the dog and a crate", "", false, true, false, false},
        {"the dog and a pickup", "", false, false, true, false},
        {"the dog on a pipe plate", R"(, "pipeButton": true)", false, false, false, false},
        {"the dog on a bridge plate", R"(, "bridgeButton": true)", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        // Both weights are in the scene for each row, parked far from the plate, so the rows
        // differ just in what is moved onto it.
        Build(platetest::Weight("Crate", "Pushable", -30, 0.5f) + "," +
                  platetest::Weight("Box", "Pickup", -40, 0.5f),
              c.keys);
        PutDog(10);
        // The second weight goes 1.1 to one side of the dog at x = 10: the hero at 8.9, the crate
        // or the pickup at 11.1. Both weights then touch the plate together.
        if (c.hero) MoveHero(8.9f);
        if (c.crate) Put("Crate", Vector3(11.1f, 0.6f, 0));
        if (c.pickup) Put("Box", Vector3(11.1f, 0.6f, 0));
        w->Step(10);
        ASSERT_TRUE(plate().ison);
        // The button is pressed through the device source here; the island test below uses the
        // driver's default source, the on-screen button.
        InputDriver device(*w, InputDriver::Source::Device);
        device.Press("Tuvodrop");
        w->Step();
        // In the frame of the press the two flags are opposites: where dropTuvo turns on, ison
        // must go off, and where it stays off the plate stays down.
        EXPECT_EQ(plate().dropTuvo, c.drops);
        EXPECT_EQ(plate().ison, !c.drops);
        w->Step(); // still held: the dog presses the plate again at its next contact
        // dropTuvo follows the held button and not the plate, so it is still on although the dog's
        // contact has pressed the plate again.
        EXPECT_EQ(plate().dropTuvo, c.drops);
        EXPECT_TRUE(plate().ison);
        device.Release("Tuvodrop");
        w->Step();
        EXPECT_FALSE(plate().dropTuvo);
    }
}

TEST_F(Plates, TheWorldResetReleasesAPlateUnlessABallRestsOnItButAPipePlateAlways) {
    const struct {
        const char* what;
        const char* keys;
        bool ball;
        bool downInBlackout;
    } cases[] = {
        {"a crate", "", false, false},
        {"a ball", "", true, true},
        {"a ball on a pipe plate", R"(, "pipeButton": true)", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The weight rests on the plate from the start under the shared name W. The ball and the
        // crate set different presence flags, which is why the loop below picks the flag by row.
        Build(c.ball ? platetest::Ball("W", 10) : platetest::Weight("W", "Pushable", 10), c.keys);
        w->Step(15);
        ASSERT_TRUE(plate().ison);
        Blackout();
        int dark = 0;
        float meshInBlackout = 0;
        // The first step is taken before the condition is read, so the blackout has begun by the
        // first check. The loop then runs until the screen is visible again.
        for (w->Step(); life().noOneCanSee; w->Step()) {
            ++dark;
            meshInBlackout = MeshY();
            EXPECT_EQ(plate().ison, c.downInBlackout);
            // The presence flags are kept.
            EXPECT_TRUE(c.ball ? plate().rockIsOn : plate().pushableIsOn);
        }
        // Without this the checks inside the loop could pass by not running at all.
        EXPECT_GT(dark, 5);
        if (!c.downInBlackout) {
            // The value is from the last dark frame. Above -0.05 means the mesh has risen at least
            // 0.1 of its 0.15 of travel, although the weight has not been moved.
            EXPECT_GT(meshInBlackout, -0.05); // the mesh rose by itself
        }
        w->Step(2);
        EXPECT_TRUE(plate().ison); // whatever still rests there presses it again
    }
}

TEST_F(Plates, TheProximityRuleHoldsThePlateWhileItsObjectIsNearAndNothingRestsOnIt) {
    // The object has no collider, so it can act by its distance alone. At height 3 it is within
    // the limit of 4; at height 6, used below, it is beyond it.
    Build(R"({"name": "Extra", "position": [10, 3, 0]})",
          R"(, "canUseExtraObj": true, "extraObj": "Extra", "extraObjDistance": 4, "bossOneButton": true)");
    EXPECT_TRUE(plate().extracanPutOn); // live from the start on the first boss's plate
    EXPECT_TRUE(plate().ison);
    Put("Extra", Vector3(10, 6, 0));
    w->Step();
    EXPECT_FALSE(plate().ison);
    Put("Extra", Vector3(10, 3, 0));
    w->Step();
    EXPECT_TRUE(plate().ison);
    // A touch switches the rule off; a leaving switches it on again.
    MoveHero(10);
    w->Step(5);
    EXPECT_FALSE(plate().extracanPutOn);
    // With the rule switched off by the touch, taking the object out of range must not release the
    // plate under the hero.
    Put("Extra", Vector3(10, 6, 0));
    w->Step();
    EXPECT_TRUE(plate().ison);
    MoveHero(0);
    w->Step(3);
    EXPECT_TRUE(plate().extracanPutOn);
    // The object is still at height 6, so the rule that has just come back finds it out of range
    // and does not hold the plate.
    EXPECT_FALSE(plate().ison); // far, and neither hero nor dog on it
}

TEST_F(Plates, ABridgeHousePlateSpinsItsTinyGearWhileDownAndStopsItWhenReleased) {
    Build("", R"(, "isBridgeHouse": true)");
    // The id separates the looping spin instance that the plate owns from other starts of the same
    // event.
    const uint64_t spin = plate().tinyGearSpin.id();
    MoveHero(10);
    w->Step(10);
    // The hero's arrival and the press both start the spin.
    EXPECT_EQ(Starts("event:/Environment/OBJ_Tiny_House_Gear_Spin", spin), 2);
    EXPECT_EQ(Starts("event:/Environment/OBJ_Tiny_House_Gear_Spin_Stop"), 0);
    MoveHero(0);
    w->Step(10);
    // Releasing does two things: it stops the looping instance and starts a separate closing
    // event.
    EXPECT_EQ(Stops("event:/Environment/OBJ_Tiny_House_Gear_Spin", spin), 1);
    EXPECT_EQ(Starts("event:/Environment/OBJ_Tiny_House_Gear_Spin_Stop"), 1);
    EXPECT_EQ(plate().tinyGearSpin.position(), Pos("Plate"));
}

// Two balls rest on a plate; each one's going ends its own presence only.
TEST_F(Plates, ABallsPresenceEndsWithItsOwnExitOrItsGoingFromTheScene) {
    Build(platetest::Ball("B1", 9.3f) + "," + platetest::Ball("B2", 10.7f));
    w->Step(15);
    ASSERT_TRUE(plate().rockIsOn);
    Put("B1", Vector3(-30, 0.6f, 0));
    w->Step(3);
    // Both balls share the one flag rockIsOn, so the plate has to know which ball left. Clearing
    // the flag at the first exit would lift the plate under the second ball.
    EXPECT_TRUE(plate().rockIsOn); // the other is still there
    EXPECT_TRUE(plate().ison);
    Put("B2", Vector3(-40, 0.6f, 0));
    w->Step(3);
    EXPECT_FALSE(plate().rockIsOn);
    EXPECT_FALSE(plate().ballUnfreezerIsOn);
    EXPECT_FALSE(plate().ison);

    // No longer spared by the world reset once the balls have gone: a crate's press is cleared.
    Put("Player", Vector3(10, 1, 0));
    w->Step(5);
    Blackout();
    w->Step();
    ASSERT_TRUE(life().noOneCanSee);
    // The hero stands on the plate here. A ball record left behind would show as a plate that
    // stays down, as in the plain ball case of the world reset test.
    EXPECT_FALSE(plate().ison);
}

TEST_F(Plates, ABallDestroyedOrSwitchedOffOnThePlateReleasesIt) {
    // In both cases the ball goes while resting on the plate and is not moved off it first, so its
    // presence has to end with the object itself.
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        Build(platetest::Ball("B", 10));
        w->Step(15);
        ASSERT_TRUE(plate().ison);
        if (destroy)
            platform::Destroy(&w->Object("B"));
        else
            w->Object("B").SetActive(false);
        w->Step(2);
        EXPECT_FALSE(plate().rockIsOn);
        EXPECT_FALSE(plate().ison);
        w->Step(15);
        EXPECT_NEAR(MeshY(), 0, 0.01);
        // A blackout afterwards must not bring the press back from a leftover record of the ball.
        Blackout();
        w->Step();
        EXPECT_FALSE(plate().ison);
    }
}

// A flipper plate with closing flaps: released, the first flap hangs at R(-90) (its start marker) and the
// second at R(-90); pressed, they swing to R(0) and R(180).
struct Flipper : Plates {
    // This hides Plates::Build and adds the flap objects and keys before the caller's keys. Tip
    // marks how far the first flap has swung: turned by -90 it is at (30, 5 - 2) = (30, 3), the
    // place of FlapStart, and turned to 0 it is at (30 + 2, 5) = (32, 5), the place of FlapEnd.
    // Moving a flap means moving its markers too.
    void Build(const std::string& keys = "") {
        Plates::Build(
            R"({"name": "FlapOne", "position": [30, 5, 0], "rotation": [0, 0, -90],
                          "children": [{"name": "Tip", "position": [2, 0, 0]}]},
                         {"name": "FlapTwo", "position": [40, 5, 0], "rotation": [0, 0, -90]},
                         {"name": "FlapStart", "position": [30, 3, 0]}, {"name": "FlapEnd", "position": [32, 5, 0]},
                         {"name": "FlipGear", "components": [{"type": "flipGear", "myFlipper": "Plate",
                             "gearSpeed": 60, "audioGear": true, "rotationSound": "FlipGear/Sound"}],
                          "children": [{"name": "Sound", "components": [
                             {"type": "AudioSource", "clip": "gear_turning", "loop": true}]}]})",
            R"(, "flipButton": true, "flipCloser": true, "isFlapButton": true, "flipperOne": "FlapOne",
                          "flipperTwo": "FlapTwo", "fOneSP": "FlapStart", "fOneEP": "FlapEnd",
                          "fOneDetect": "FlapOne/Tip")" +
                keys);
    }
    // The result is the unsigned angle in degrees between the flap's world rotation and a turn of
    // theta about z, so -90 and 270 count as the same pose.
    float FlapAngle(const std::string& flap, float theta) {
        return Quaternion::Angle(w->Object(flap).transform().rotation(),
                                 Quaternion::AngleAxis(theta, Vector3(0, 0, 1)));
    }
};

TEST_F(Flipper, PressingSwingsTheFlapsWithRotateUpWhileTravellingAndOneThudPerJourney) {
    Build();
    // The gear's rotation is kept from before the press, because the checks below look at the turn
    // made since then.
    const Quaternion gear0 = w->Object("Plate/Gear").transform().localRotation();
    MoveHero(10);
    int up = 0, frames = 0;
    // This counts the frames in which rotateUp holds and leaves at the first frame after it drops.
    // If the swing does not end, frames reaches 60 and the limit below fails.
    for (; frames < 60; ++frames) {
        w->Step();
        if (plate().rotateUp) ++up;
        EXPECT_FALSE(plate().rotateDown);
        if (up > 0 && !plate().rotateUp) break;
    }
    // More than 8 frames shows that the flap travels and does not jump to its end.
    EXPECT_GT(up, 8);
    EXPECT_LT(frames, 40);
    EXPECT_LT(FlapAngle("FlapOne", 0), 3);
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Flaps_Start_Open"), 1);
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Flaps_Thud"), 1);
    // The plate's gear turned about its left axis while the flap travelled; the follower about its forward
    // axis at its own rate while rotateUp held, with its sound, which stopped when the flags dropped.
    const Quaternion turned =
        Quaternion::Inverse(gear0) * w->Object("Plate/Gear").transform().localRotation();
    EXPECT_GT(Quaternion::Angle(turned, Quaternion::identity()), 20);
    // A turn about x leaves the x axis where it is, which proves the axis; the next check takes
    // the direction from where the y axis went.
    EXPECT_NEAR((turned * Vector3(1, 0, 0)).x, 1, 1e-3);
    EXPECT_LT((turned * Vector3(0, 1, 0)).z, 0); // left: negative about x
    // At 60 degrees a second and 30 frames a second the follower turns 2 degrees a frame, so 12
    // frames of rotateUp would give 24 degrees. It must have turned in exactly the frames counted.
    EXPECT_LT(Quaternion::Angle(w->Object("FlipGear").transform().rotation(),
                                Quaternion::AngleAxis(60.f * up / 30, Vector3(0, 0, 1))),
              0.01);
    EXPECT_GE(Clips("FlipGear/Sound"), 1);
    EXPECT_GE(Clips("FlipGear/Sound", "stop"), 1);
    w->Step(20);
    // Resting at the end must not sound the thud again. The second flap is compared after these
    // extra frames, so it has had time to finish its longer turn of 180 degrees.
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Flaps_Thud"), 1);
    EXPECT_LT(FlapAngle("FlapTwo", 180), 3);
}

TEST_F(Flipper, ReleasingMidSwingTurnsRotateDownOnAtOnceAndTheFlapsSwingBack) {
    Build();
    MoveHero(10);
    for (int i = 0; i < 60 && !plate().rotateUp; ++i)
        w->Step();
    // Three frames into a swing that takes more than 8, the first flap is still on its way.
    w->Step(3);
    ASSERT_TRUE(plate().rotateUp);
    MoveHero(0);
    // The loop ends in the very frame the plate comes up, so the flags below are read in that
    // frame and a late change of direction would fail.
    for (int i = 0; i < 5 && plate().ison; ++i)
        w->Step();
    ASSERT_FALSE(plate().ison);
    EXPECT_TRUE(plate().rotateDown);
    EXPECT_FALSE(plate().rotateUp);
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Flaps_Start_Close"), 1);
    for (int i = 0; i < 60 && plate().rotateDown; ++i)
        w->Step();
    EXPECT_LT(FlapAngle("FlapOne", -90), 3);
    EXPECT_LT(FlapAngle("FlapTwo", -90), 3);
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Flaps_Thud"), 1); // this journey's; the first never arrived
}

// The island pair: plate A (the main one) at x = 50 and B at x = 60, each riding on a marker.
struct Island : Level {
    // Each plate gets a separate root object, its name followed by Rides, as the marker it
    // follows. As a child of the plate the marker would move along with it. The partners name each
    // other, and just A is the main button.
    void Build() {
        auto plate = [](const std::string& n, float x, const std::string& partner, bool main) {
            return R"({"name": ")" + n + R"(", "position": )" + platetest::At(x, 0) + R"(, "components": [
                {"type": "BoxCollider", "size": [3, 0.2, 4]},
                {"type": "pressurePlateIsland", "plate": ")" +
                   n + R"(/Mesh", "plateUp": ")" + n + R"(/Up", "plateDown": ")" + n +
                   R"(/Down", "buttonPos": ")" + n + R"(Rides", "partner": ")" + partner +
                   R"(", "mainButton": )" + (main ? "true" : "false") + R"(, "ButtonOnSound": ")" + n +
                   R"(/On", "ButtonOffSound": ")" + n + R"(/Off", "IslandMovingSound": ")" + n +
                   R"(/Moving", "IslandStopSound": ")" + n +
                   R"(/Stop"}],
              "children": [{"name": "Mesh"}, {"name": "Up"}, {"name": "Down", "position": [0, -0.15, 0]},
                {"name": "On", "components": [{"type": "AudioSource", "clip": "plate_click_on"}]},
                {"name": "Off", "components": [{"type": "AudioSource", "clip": "plate_click_off"}]},
                {"name": "Moving", "components": [{"type": "AudioSource", "clip": "island_moving", "loop": true}]},
                {"name": "Stop", "components": [{"type": "AudioSource", "clip": "island_stop"}]}]},
              {"name": ")" +
                   n + R"(Rides", "position": )" + platetest::At(x, 0) + "}";
        };
        BuildWith(plate("A", 50, "B", true) + "," + plate("B", 60, "A", false));
    }
    pressurePlateIsland& island(const std::string& n) { return w->Get<pressurePlateIsland>(n); }
};

TEST_F(Island, BothPlatesPressedReportBothOnAndTheMainPlatePlaysTheIslandSounds) {
    Build();
    // The plates ride on their markers, and their meshes ease toward their markers' current places.
    Put("ARides", Vector3(50, 2, 0));
    w->Step(15);
    EXPECT_NEAR(Pos("A").y, 2, 1e-4);
    EXPECT_NEAR(Pos("A/Mesh").y, Pos("A/Up").y, 0.01);
    Put("ARides", Vector3(50, 0, 0));
    // The marker is back at ground height and the mesh is given time to settle, so the sinking
    // seen later comes from the press alone.
    w->Step(15);
    ASSERT_NEAR(Pos("A/Mesh").y, 0, 0.01);
    MoveHero(50);
    w->Step(5);
    EXPECT_TRUE(island("A").ison && island("A").playerIsOn);
    // One plate down is not enough: ison is true for A, while bothOn waits for the partner.
    EXPECT_FALSE(island("A").bothOn);
    EXPECT_EQ(OneShots("event:/Environment/ENV_Switch_Fail"), 1); // the arrival on an off plate
    EXPECT_EQ(Clips("A/On"), 1);
    PutDog(60);
    w->Step(5);
    EXPECT_TRUE(island("B")._tuvoIsOn);
    // Both plates report the pair as complete, yet the moving sound comes from A alone, because B
    // is not the main button.
    EXPECT_TRUE(island("A").bothOn && island("B").bothOn);
    EXPECT_EQ(Clips("A/Moving"), 1);
    EXPECT_EQ(Clips("B/Moving"), 0);
    w->Step(10);
    EXPECT_NEAR(Pos("B/Mesh").y, -0.15, 0.01);
    MoveHero(40);
    w->Step(5);
    EXPECT_FALSE(island("A").ison);
    EXPECT_TRUE(w->Logged("turning off for player leaving: false"));
    EXPECT_FALSE(island("A").bothOn);
    // The moving loop is paused, not stopped, and the stop sound plays from its own source.
    EXPECT_EQ(Clips("A/Moving", "pause"), 1);
    EXPECT_EQ(Clips("A/Stop"), 1);
    EXPECT_EQ(Clips("A/Off"), 1);
}

TEST_F(Island, TheOnScreenDropButtonReleasesBothKindsAndTheBlackoutClearsThePlates) {
    Build();
    PutDog(60);
    w->Step(5);
    ASSERT_TRUE(island("B").ison);
    InputDriver touch(*w);
    touch.Press("Tuvodrop");
    w->Step();
    EXPECT_TRUE(island("B").dropTuvo);
    // The dog is still standing on the plate here; the button alone clears his presence.
    EXPECT_FALSE(island("B")._tuvoIsOn);
    touch.Release("Tuvodrop");
    w->Step();
    EXPECT_FALSE(island("B").dropTuvo);
    w->Step(3);
    // He was not moved, so once the button is up his contact presses the plate again, which gives
    // the blackout a pressed plate to clear.
    ASSERT_TRUE(island("B").ison);
    Blackout();
    w->Step();
    ASSERT_TRUE(life().noOneCanSee);
    EXPECT_FALSE(island("B").ison);
}

} // namespace
