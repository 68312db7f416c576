// Boulders, rockfalls and the props a shot or the hero's presence lets go, on the hazard level with a
// floor of level geometry ("FloorsWalls") on top of its ground, a camera-shake object and a rumble source.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/world/PlateScene.h"
#include "world/MinecartRocks.h"
#include "world/bigBoulderRoll.h"
#include "world/boulderFall.h"
#include "world/boulderFallTwo.h"
#include "world/boulderRollActivator.h"
#include "world/branchFall.h"
#include "world/crateShoot.h"
#include "world/reachedTuvo.h"
#include "world/shootTrigger.h"
#include "world/swingRoll.h"

namespace {

using platetest::At;

// The floor the props land on, the shake, the rumble, a bullet parked out of the way and a pebble.
const std::string kCommon = R"(
    {"name": "RockFloor", "tag": "FloorsWalls", "position": [60, 0.1, 0], "components": [
        {"type": "BoxCollider", "size": [80, 0.2, 4]}]},
    {"name": "RockWall", "tag": "FloorsWalls", "position": [98, 3, 0], "components": [
        {"type": "BoxCollider", "size": [1, 6, 4]}]},
    {"name": "Quake", "components": [{"type": "cameraShake"}]},
    {"name": "Rumble", "components": [{"type": "AudioSource", "clip": "earthquake_rumble", "loop": true}]},
    {"name": "Bullet", "tag": "Gun", "position": [-50, 20, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]},
    {"name": "Pebble", "position": [-60, 20, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]})";

// The JSON sets no constraints, so the mask of 126 the drop tests read comes from the drop
// component. The floor's top is at 0.1 + 0.2 / 2 = 0.2, so a boulder of radius 0.5 comes to rest
// with its centre at 0.7. That is why the tests take a height below 1 as landed.
std::string Boulder(const std::string& name, float x, float y) {
    return R"({"name": ")" + name + R"(", "position": )" + At(x, y) + R"(, "components": [
        {"type": "Rigidbody", "mass": 5}, {"type": "SphereCollider", "radius": 0.5}]})";
}

class Props : public platetest::Level {
protected:
    // The extra text follows a comma, so it must hold at least one object and neither begin nor
    // end with a comma of its own.
    void BuildProps(const std::string& extra) { BuildWith(kCommon + "," + extra); }
    // Counts over the whole test and is not cleared by a reset, so a second shake shows as 2. The
    // Roll tests count the same event through Starts instead.
    int Shakes() { return OneShots("event:/Environment/ENV_Earthquake"); }
    // A shake shows as the Quake object being active, so its end is seen when the object goes
    // inactive again.
    bool Shaking() { return w->Object("Quake").activeSelf(); }
    // The raw constraint mask. In these tests a body at 126 hangs still, and each release swaps in
    // a different mask that suits the prop.
    int Body(const std::string& name) { return w->Get<platform::Rigidbody>(name).constraints; }
    bool Box(const std::string& name) { return w->Get<platform::BoxCollider>(name).enabled(); }
    // The bullet through a point: in for one frame, then parked again.
    void ShootAt(const Vector3& p) {
        // A trigger reacts to an entry, so the bullet has to start outside the target. Parking it
        // at (-50, 20) afterwards makes the next call a fresh entry at the same point.
        Put("Bullet", p);
        w->Step();
        Put("Bullet", Vector3(-50, 20, 0));
        // This second frame lets the exit register before the caller goes on. It also means that
        // two frames have passed when the caller reads the result.
        w->Step();
    }
};

// The walk-in trigger at x = 10, its shot target at (30, 5) and two boulders above the floor.
class Drop : public Props {
protected:
    void Build() {
        // The release has two sources: the walk-in box, which spans x 9.5 to 10.5, and the Target,
        // which the drop component knows by name. The Target spans y 4 to 6, well above the
        // walk-in box's top at 3, so each source can be tried without the other.
        BuildProps(Boulder("BoulderA", 40, 6) + "," + Boulder("BoulderB", 42, 8) + R"(,
            {"name": "Target", "position": [30, 5, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "shootTrigger"}]},
            {"name": "Drop", "position": [10, 1, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [1, 4, 4]},
                {"type": "boulderFall", "boulders": ["BoulderA", "BoulderB"], "earthquake": "Rumble",
                 "camShake": "Quake", "myShootTrigger": "Target"}]})");
    }
    float BoulderY() { return Pos("BoulderA").y; }
};

TEST_F(Drop, TheBouldersHangUntilTheHeroWalksInThenFallWithOneShakeAndRumble) {
    Build();
    w->StepSeconds(1);
    // A full second has passed with gravity on, so an unchanged height shows that the mask is what
    // holds the boulder.
    EXPECT_EQ(Body("BoulderA"), 126);
    EXPECT_NEAR(BoulderY(), 6, 1e-4);
    EXPECT_FALSE(Shaking());

    MoveHero(10);
    w->Step(2);
    EXPECT_EQ(Body("BoulderA"), 56);
    EXPECT_EQ(Body("BoulderB"), 56);
    EXPECT_FALSE(Box("Drop"));
    EXPECT_EQ(Shakes(), 1);
    EXPECT_TRUE(Shaking());
    EXPECT_TRUE(w->Get<platform::AudioSource>("Rumble").isPlaying());
    // At a gravity of 9.81 the drop from 6 to the resting height of 0.7 takes about 1.04 s, so the
    // boulder is down by now while the shake still runs.
    w->StepSeconds(1.5);
    EXPECT_TRUE(Shaking());
    EXPECT_LT(BoulderY(), 1);
    // The checks on both sides bracket the shake's end between about 1.6 and 2.2 s after the hero
    // came. The rumble outlasts it and ends within the 2 s that follow.
    w->StepSeconds(0.6);
    EXPECT_FALSE(Shaking());
    EXPECT_TRUE(w->Get<platform::AudioSource>("Rumble").isPlaying());
    w->StepSeconds(2);
    EXPECT_FALSE(w->Get<platform::AudioSource>("Rumble").isPlaying());

    // The shot that would also have let them go does nothing more.
    ShootAt(Vector3(30, 5, 0));
    // The target still records the hit by itself. It is the drop that no longer answers, which is
    // why the target's collider stays enabled below.
    EXPECT_TRUE(w->Get<shootTrigger>("Target").shot);
    w->StepSeconds(0.5);
    EXPECT_EQ(Shakes(), 1);
    EXPECT_TRUE(Box("Target"));
}

TEST_F(Drop, AShotOfTheTargetGivesTheSameReleaseAndTheHerosEntryThenDoesNothingMore) {
    Build();
    ShootAt(Vector3(30, 5, 0));
    EXPECT_EQ(Body("BoulderA"), 56);
    EXPECT_EQ(Shakes(), 1);
    EXPECT_TRUE(Shaking());
    // A shot that does release the boulders turns off both colliders, the target's and the walk-in
    // trigger's. With the second one off, the hero at x = 10 has nothing to enter.
    EXPECT_FALSE(Box("Target"));
    EXPECT_FALSE(Box("Drop"));
    MoveHero(10);
    w->StepSeconds(1);
    EXPECT_EQ(Shakes(), 1);
    // Falling from 6 to below 1 takes about 1.01 s at a gravity of 9.81, so the two frames spent
    // in ShootAt count towards this check as well as the second waited above.
    EXPECT_LT(BoulderY(), 1);
}

TEST_F(Drop, TheResetRearmsShotAndCollidersAndStopsTheRumbleButTheBouldersStayWhereTheyFell) {
    Build();
    MoveHero(10);
    w->StepSeconds(1.5);
    ASSERT_TRUE(w->Get<platform::AudioSource>("Rumble").isPlaying());
    const Vector3 fallen = Pos("BoulderA");
    // The hero leaves first, because the reset enables the walk-in trigger again and would
    // otherwise find him standing in it.
    MoveHero(0);
    StepThroughBlackout();
    EXPECT_FALSE(w->Get<platform::AudioSource>("Rumble").isPlaying());
    EXPECT_TRUE(Box("Drop"));
    EXPECT_TRUE(Box("Target"));
    EXPECT_TRUE(w->Get<boulderFall>("Drop").canShoot);
    // The reset brings back the colliders and the flag but not the hold. The next release
    // therefore shakes again without having a hanging boulder to drop.
    EXPECT_EQ(Body("BoulderA"), 56);
    // The tolerance of 1 leaves room for a boulder that is still settling, yet is far below the 5
    // or so units back up to its start.
    EXPECT_LT(Vector3::Distance(Pos("BoulderA"), fallen), 1);

    // Re-armed: a shot shakes again.
    w->StepSeconds(3);
    // With the 1.5 s before the reset, the 3 s just waited outlast the whole first sequence, which
    // the first Drop test sees finished within about 4.2 s. The second shake counted here is thus
    // a new one.
    ShootAt(Vector3(30, 5, 0));
    EXPECT_EQ(Shakes(), 2);
}

// The documented quirk: the flag is the tag of the last collider to enter, so a bullet followed in the
// same physics step by anything else leaves it clear and the boulders held.
TEST_F(Drop, ABulletFollowedInTheSameStepByAnyOtherEntryLeavesTheTargetUnshot) {
    Build();
    Put("Bullet", Vector3(30, 5, 0));
    // The pebble is placed after the bullet so that its entry is handled last in the shared step
    // and overwrites the flag the bullet set.
    Put("Pebble", Vector3(30, 5, 0));
    w->Step();
    EXPECT_FALSE(w->Get<shootTrigger>("Target").shot);
    w->StepSeconds(1);
    EXPECT_EQ(Body("BoulderA"), 126);
    EXPECT_EQ(Shakes(), 0);

    // A shot alone sets the flag; any later entry clears it again, and so does the blackout.
    Put("Bullet", Vector3(-50, 20, 0));
    // Both bodies have to be out of the target before the next part, since one that stays inside
    // makes no new entry.
    Put("Pebble", Vector3(-60, 20, 0));
    w->Step();
    // A release would also turn off the target's collider, and the later entries this test depends
    // on would then go unseen.
    w->Get<boulderFall>("Drop").canShoot = false; // watch the flag without the release
    Put("Bullet", Vector3(30, 5, 0));
    w->Step();
    EXPECT_TRUE(w->Get<shootTrigger>("Target").shot);
    // The bullet is still inside at this point, so the flag follows the latest entry and not what
    // lies in the trigger.
    Put("Pebble", Vector3(30, 5, 0));
    w->Step();
    EXPECT_FALSE(w->Get<shootTrigger>("Target").shot);
    Put("Pebble", Vector3(-60, 20, 0));
    Put("Bullet", Vector3(-50, 20, 0));
    w->Step();
    Put("Bullet", Vector3(30, 5, 0));
    w->Step();
    ASSERT_TRUE(w->Get<shootTrigger>("Target").shot);
    // The flag is set and the bullet stays where it is, so the clearing seen after one frame comes
    // from the blackout and not from another entry.
    Blackout();
    w->Step();
    EXPECT_FALSE(w->Get<shootTrigger>("Target").shot);
}

TEST_F(Props, TheSecondBoulderDropReleasesOnEveryEntryAndShakesOncePerLife) {
    // This drop gets no shot target, so walking in is its one way to release. It has a single
    // boulder, again without constraints in the data.
    BuildProps(Boulder("BoulderA", 40, 6) + R"(,
        {"name": "Drop", "position": [10, 1, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 4, 4]},
            {"type": "boulderFallTwo", "boulders": ["BoulderA"], "earthquake": "Rumble", "camShake": "Quake"}]})");
    EXPECT_EQ(Body("BoulderA"), 126);
    MoveHero(10);
    w->Step(2);
    EXPECT_EQ(Body("BoulderA"), 56);
    EXPECT_TRUE(Shaking());
    // Unlike boulderFall, this component leaves its trigger enabled after the release, and that is
    // what makes a second entry possible further down.
    EXPECT_TRUE(Box("Drop"));
    w->StepSeconds(2.1);
    EXPECT_FALSE(Shaking());
    // The sequence leaves the rumble on.
    w->StepSeconds(3);
    EXPECT_TRUE(w->Get<platform::AudioSource>("Rumble").isPlaying());
    // Held again by hand, a new entry releases again, with no second shake.
    w->Get<platform::Rigidbody>("BoulderA").constraints = 126;
    // The hero has to leave for a moment, since standing in the trigger gives no new entry.
    MoveHero(0);
    w->Step(2);
    MoveHero(10);
    w->Step(2);
    EXPECT_EQ(Body("BoulderA"), 56);
    // The release and the shake are guarded separately: the mask went back to 56 on the second
    // entry, while the count stays at 1 until a reset.
    EXPECT_EQ(Shakes(), 1);
    // The reset stops the rumble and re-arms the shake, and the entry that came after this life's shake
    // brings no earthquake into the next.
    MoveHero(0);
    StepThroughBlackout();
    EXPECT_FALSE(w->Get<platform::AudioSource>("Rumble").isPlaying());
    w->StepSeconds(1);
    // A whole second with the hero away shows that the second entry left no shake waiting to go
    // off after the reset.
    EXPECT_EQ(Shakes(), 1);
    EXPECT_FALSE(Shaking());
    MoveHero(10);
    w->Step(2);
    EXPECT_EQ(Shakes(), 2);
}

// The rolling boulder: held 8 above the floor at x = 40 until the hero enters the trigger at x = 10; a
// speed zone around its start pushes it right until a second one at x = 70 takes the push away; it rolls
// on into the wall at x = 98.
class Roll : public Props {
protected:
    void Build() {
        // The start height is the resting height of 0.7 plus 8. That drop takes about 1.28 s at a
        // gravity of 9.81 and ends at about 12.5 units per second, above the 10 the roll needs.
        // The push of 60 on a mass of 5 accelerates the boulder by 12. The end zone gives no
        // boulderForce and so relies on the component's default.
        BuildProps(R"(
            {"name": "Boulder", "position": [40, 8.7, 0], "components": [
                {"type": "Rigidbody", "mass": 5, "constraints": 126}, {"type": "SphereCollider", "radius": 0.5},
                {"type": "ConstantForce"}, {"type": "bigBoulderRoll"}]},
            {"name": "SpeedZone", "position": [40, 8.7, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                {"type": "boulderSpeedControl", "boulderForce": [60, 0, 0]}]},
            {"name": "SpeedZoneEnd", "position": [70, 0.7, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                {"type": "boulderSpeedControl"}]},
            {"name": "Release", "position": [10, 1, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [1, 4, 4]},
                {"type": "boulderRollActivator", "boulder": "Boulder", "camShaker": "Quake"}]})");
    }
    // The roll is a sound that is started and later stopped, so its starts and stops are counted
    // apart. A roll cut short shows as one of each.
    int RollStarts() { return Starts("event:/Environment/OBJ_Boulder_Roll"); }
    int RollStops() { return Stops("event:/Environment/OBJ_Boulder_Roll"); }
    int StopSounds() { return Starts("event:/Environment/OBJ_Boulder_Stop"); }
};

TEST_F(Roll, TheBoulderIsHeldUntilTheHeroComesThenDropsRollsAndSoundsItsRollAndItsStop) {
    Build();
    w->StepSeconds(1);
    EXPECT_EQ(Body("Boulder"), 126);
    EXPECT_NEAR(Pos("Boulder").y, 8.7, 1e-4);
    // The push is already set while the boulder hangs, so the mask alone keeps it from sliding off
    // before the release.
    EXPECT_EQ(w->Get<platform::ConstantForce>("Boulder").force.x, 60); // the zone around its start
    EXPECT_EQ(Starts("event:/Environment/ENV_Earthquake"), 0);

    MoveHero(10);
    w->Step(2);
    EXPECT_EQ(Body("Boulder"), 40);
    EXPECT_FALSE(Box("Release"));
    EXPECT_EQ(Starts("event:/Environment/ENV_Earthquake"), 1);
    EXPECT_TRUE(Shaking());
    // It lands faster than 10: the roll starts, once.
    w->StepSeconds(1.6);
    EXPECT_LT(Pos("Boulder").y, 1);
    // The push acts during the fall as well, so the boulder has already moved right by the time it
    // lands.
    EXPECT_GT(Pos("Boulder").x, 40.5);
    EXPECT_EQ(RollStarts(), 1);
    EXPECT_EQ(StopSounds(), 0);
    w->StepSeconds(0.6);
    EXPECT_FALSE(Shaking());
    w->StepSeconds(1.5);
    // The end zone spans x 69 to 71, so past 71 the boulder has gone through it. The zero force
    // checked next is what that zone wrote.
    EXPECT_GT(Pos("Boulder").x, 71);
    EXPECT_EQ(w->Get<platform::ConstantForce>("Boulder").force, Vector3::zero());
    // Against the wall it slows below 5: the roll gives way to the stop sound.
    w->StepSeconds(6);
    // The wall's near face is at 98 - 0.5 = 97.5, so a boulder of radius 0.5 touches it with its
    // centre at 97. The bound of 95 allows for some bounce.
    EXPECT_GT(Pos("Boulder").x, 95);
    EXPECT_LT(w->Get<bigBoulderRoll>("Boulder").measure, 5);
    EXPECT_EQ(RollStops(), 1);
    EXPECT_GE(StopSounds(), 1); // a slow hop back onto the floor sounds it again
    EXPECT_EQ(RollStarts(), 1);
}

TEST_F(Roll, TheResetPutsTheBoulderBackAtItsStartAndHoldsItThereWhateverItsVelocity) {
    Build();
    MoveHero(10);
    // The fall takes about 1.28 s, so the reset comes while the boulder is rolling at speed, the
    // case the test's name speaks of.
    w->StepSeconds(1.5);
    ASSERT_LT(Pos("Boulder").y, 1);
    MoveHero(0);
    StepThroughBlackout();
    EXPECT_EQ(Body("Boulder"), 126);
    EXPECT_TRUE(Box("Release"));
    EXPECT_FALSE(w->Get<boulderRollActivator>("Release").releaseBoulder);
    // The boulder gets a full second to drift. If its old speed or the push still moved it, it
    // would leave the 0.001 tolerance.
    w->StepSeconds(1);
    EXPECT_LT(Vector3::Distance(Pos("Boulder"), Vector3(40, 8.7f, 0)), 1e-3);
    // The roll was cut by the reset, with its stop sound; the next release rolls and shakes again.
    EXPECT_EQ(RollStops(), 1);
    EXPECT_EQ(StopSounds(), 1);
    // This wait, added to the second above, outlasts the first shake, so the shaking checked after
    // the next release belongs to that release.
    w->StepSeconds(3);
    MoveHero(10);
    w->Step(2);
    EXPECT_TRUE(Shaking());
    w->StepSeconds(1.6);
    // One start for each life: the landing after the reset is fast enough again, so the roll's
    // guard was cleared along with the position.
    EXPECT_EQ(RollStarts(), 2);
}

TEST_F(Props, ABoulderThatFirstTouchesTheFloorSlowlyNeverPlaysItsRoll) {
    // From 1 down to 0.7 the boulder falls 0.3 and lands at about 2.4 units per second, well under
    // the 10 that starts a roll.
    BuildProps(R"({"name": "Boulder", "position": [40, 1, 0], "components": [
        {"type": "Rigidbody", "mass": 5}, {"type": "SphereCollider", "radius": 0.5},
        {"type": "bigBoulderRoll"}]})");
    w->StepSeconds(1);
    // At 20 the boulder is now much faster than the roll needs, but its first touch is already
    // over. The test pins that speed gained on the floor does not start the sound.
    w->Get<platform::Rigidbody>("Boulder").SetVelocity(Vector3(20, 0, 0));
    w->StepSeconds(3);
    EXPECT_GT(Pos("Boulder").x, 60);
    EXPECT_EQ(Starts("event:/Environment/OBJ_Boulder_Roll"), 0);
}

TEST_F(Props, AFallingRockClattersOnEveryLandingOnLevelGeometryAndTheLockOpensForACrate) {
    BuildProps(R"(
        {"name": "Rock", "position": [30, 3, 0], "components": [
            {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
            {"type": "BoulderFallFirstCave"}]},
        {"name": "FlipperOne", "position": [50, 3, 3], "components": [{"type": "BoxCollider"}]},
        {"name": "FlipperTwo", "position": [52, 3, 3], "components": [{"type": "BoxCollider"}]},
        {"name": "Lock", "position": [51, 5, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
            {"type": "boulderLock", "flipperOne": "FlipperOne", "flipperTwo": "FlipperTwo"}]},
        {"name": "Crate", "tag": "Pushable", "position": [70, 20, 0], "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})");
    // The rock's centre comes to rest at 0.2 + 0.3 = 0.5, a fall of 2.5 that takes about 0.7 s.
    // The wait leaves time for a repeated clatter to show up in the count.
    w->StepSeconds(1.5);
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Falling_Rocks"), 1);
    // Lifting the rock by hand, with no reset between, shows that the sound belongs to each
    // landing and not to each life.
    Put("Rock", Vector3(30, 3, 0));
    w->StepSeconds(1.5);
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Falling_Rocks"), 2);

    EXPECT_TRUE(Box("FlipperOne"));
    Put("Crate", Vector3(51, 5, 0));
    w->Step(2);
    // The lock opens by turning the flippers' colliders off. The objects themselves stay in place
    // for the reset to restore.
    EXPECT_FALSE(Box("FlipperOne"));
    EXPECT_FALSE(Box("FlipperTwo"));
    // The crate is taken out before the blackout so that it cannot hold the lock open while the
    // flippers are checked.
    Put("Crate", Vector3(70, 20, 0));
    Blackout();
    w->Step();
    EXPECT_TRUE(Box("FlipperOne"));
    EXPECT_TRUE(Box("FlipperTwo"));
}

// The branch at (40, 2.6), 2 long and 0.3 thick, over the hero's head; its trigger lies 3 to its right.
// Its animation cracks on "crackBranch" and falls on "breakBranch".
class Branch : public Props {
protected:
    void Build() {
        // One object carries both the solid mesh and the trigger box, so branchFall gets the touch
        // and the entry alike. The mesh spans x 39 to 41 and y 2.45 to 2.75, the trigger x 42.5 to
        // 43.5. In the controller breakBranch leads on only from "cracked", and "still" comes back
        // once both parameters are false.
        BuildProps(R"(
            {"name": "CheckpointReachedTuvo", "components": [{"type": "reachedTuvo"}]},
            {"name": "Branch", "position": [40, 2.6, 0], "components": [
                {"type": "Rigidbody", "constraints": 126},
                {"type": "MeshCollider", "vertices": [[-1, -0.15, -0.3], [1, -0.15, -0.3], [1, 0.15, -0.3],
                    [-1, 0.15, -0.3], [-1, -0.15, 0.3], [1, -0.15, 0.3], [1, 0.15, 0.3], [-1, 0.15, 0.3]],
                    "triangles": [0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1, 3, 2, 6, 3, 6, 7, 0, 3, 7,
                        0, 7, 4, 1, 5, 6, 1, 6, 2]},
                {"type": "BoxCollider", "isTrigger": true, "center": [3, -1.6, 0], "size": [1, 3, 4]},
                {"type": "Animator", "controller": {
                    "parameters": [{"name": "crackBranch"}, {"name": "breakBranch"}],
                    "layers": [{"name": "Base", "states": [{"name": "still"}, {"name": "cracked"}, {"name": "fallDown"}],
                        "transitions": [
                            {"from": "still", "to": "cracked", "duration": 0, "conditions": [{"parameter": "crackBranch"}]},
                            {"from": "cracked", "to": "fallDown", "duration": 0, "conditions": [{"parameter": "breakBranch"}]},
                            {"from": "any", "to": "still", "duration": 0, "conditions": [
                                {"parameter": "crackBranch", "when": "false"}, {"parameter": "breakBranch", "when": "false"}]}]}]}},
                {"type": "branchFall", "animator": "Branch"}]})");
    }
    std::string State() { return w->Get<platform::Animator>("Branch").currentStateName(0); }
    int Cracks() { return OneShots("event:/Environment/OBJ_Branch_Crack"); }
    int Breaks() { return OneShots("event:/Environment/OBJ_Branch_Fall"); }
    // The hero's head against the branch from below.
    void Touch() {
        // The height has to be given here, since MoveHero takes just an x. At 1.5 the hero reaches
        // the underside of the branch at 2.45.
        w->Object("Player").transform().SetPosition(Vector3(40, 1.5f, 0));
        w->Step(2);
        // Stepping away to x = 34 ends the contact, so that the next Touch is a new one. It also
        // keeps the hero clear of the trigger.
        MoveHero(34);
        w->Step(2);
    }
    void Fall() {
        // At x = 43 the hero is inside the trigger but 2 units beyond the branch's end, so the
        // branch falls past him. Its drop from 2.6 to a rest at 0.35 takes about 0.7 s of the 1.5
        // s waited.
        MoveHero(43);
        w->StepSeconds(1.5);
        MoveHero(34);
        w->Step();
    }
};

TEST_F(Branch, TheBranchCracksAtATouchAndBreaksWhenTheHeroThenEntersItsTrigger) {
    Build();
    // The trigger alone does nothing before a crack.
    MoveHero(43);
    w->Step(5);
    EXPECT_EQ(Breaks(), 0);
    // He has to leave again, because the later Fall depends on a new entry into the same trigger.
    MoveHero(34);
    w->Step(2);

    Touch();
    EXPECT_EQ(Cracks(), 1);
    EXPECT_TRUE(w->Get<branchFall>("Branch").canbreakbranch);
    EXPECT_EQ(State(), "cracked");
    // The crack changes the flag, the sound and the animation but leaves the body held. The mask
    // changes when the trigger is entered.
    EXPECT_EQ(Body("Branch"), 126);
    Touch();
    EXPECT_EQ(Cracks(), 1); // one crack sound per life

    Fall();
    EXPECT_EQ(Breaks(), 1);
    EXPECT_EQ(State(), "fallDown");
    EXPECT_EQ(Body("Branch"), 34);
    EXPECT_LT(Pos("Branch").y, 1);
    EXPECT_NEAR(Pos("Branch").x, 40, 1e-3); // x is frozen
}

TEST_F(Branch, TheResetRestoresTheBranchUntilTheDogsPlaceIsReachedAndItThenBreaksAtOnce) {
    Build();
    Touch();
    Fall();
    ASSERT_LT(Pos("Branch").y, 1);
    StepThroughBlackout();
    // The extra frames give the component and the animator time to settle after the blackout
    // before pose and state are read.
    w->Step(2);
    EXPECT_EQ(Body("Branch"), 126);
    EXPECT_LT(Vector3::Distance(Pos("Branch"), Vector3(40, 2.6f, 0)), 1e-3);
    EXPECT_EQ(State(), "still");
    EXPECT_TRUE(w->Get<platform::MeshCollider>("Branch").enabled());
    // The crack flag outlives the reset: the trigger breaks it without a touch, and the crack is
    // heard again at the next touch.
    w->Get<platform::Animator>("Branch").SetBool("crackBranch", true);
    // The controller was back in "still", which takes both parameters being false. Setting
    // crackBranch by hand stands in for the touch on the animation's side, while the component
    // relies on the flag it kept.
    Fall();
    EXPECT_EQ(Breaks(), 2);
    EXPECT_LT(Pos("Branch").y, 1);
    Touch();
    // The limit of one crack sound per life is lifted by the reset, unlike the flag that allows
    // the break. The branch already lies on the floor, and the touch still counts.
    EXPECT_EQ(Cracks(), 2);

    // Once the hero has reached the dog, the blackout leaves the branch where it fell.
    w->Get<reachedTuvo>("CheckpointReachedTuvo").corvelReachedTuvo = true;
    // The flag on the checkpoint object is set directly, so no walk to it is needed. From here a
    // blackout keeps both the fallen position and the released mask.
    StepThroughBlackout();
    w->Step(2);
    EXPECT_LT(Pos("Branch").y, 1);
    EXPECT_EQ(Body("Branch"), 34);
}

TEST_F(Branch, FarFromTheHeroTheBranchIsHeldAtItsStartPoseWhateverItsAnimationDoes) {
    Build();
    Touch();
    Fall();
    ASSERT_LT(Pos("Branch").y, 1);
    MoveHero(195); // 155 from the branch's start
    // No blackout has happened here. Distance alone brings back the pose and the hold, and two
    // frames are enough for it.
    w->Step(2);
    EXPECT_EQ(Body("Branch"), 126);
    EXPECT_LT(Vector3::Distance(Pos("Branch"), Vector3(40, 2.6f, 0)), 1e-3);
    // Its animation forced into the fall in every frame.
    for (int f = 0; f < 30; ++f) {
        w->Get<platform::Animator>("Branch").Play("fallDown");
        w->Step();
        // Pose and mask are checked after each of the 30 frames, about a second in all, so that
        // even a single frame of falling is caught.
        EXPECT_LT(Vector3::Distance(Pos("Branch"), Vector3(40, 2.6f, 0)), 1e-3);
        EXPECT_EQ(Body("Branch"), 126);
    }
}

TEST_F(Props, AShotSnapsTheCratesRopeAndTheResetHangsItAgain) {
    // The crate hangs by its own mask of 126, and the rope object carries the script. The rope's
    // sphere spans y 6 to 7 and the AntiBullet box reaches up to 5.45, so a shot at 6.5 meets the
    // rope and not the boxes below it.
    BuildProps(R"(
        {"name": "AmmoCrate", "position": [50, 5, 0], "components": [
            {"type": "Rigidbody", "constraints": 126}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
            {"type": "objectReset"}]},
        {"name": "AntiBullet", "position": [50, 5, 0], "components": [
            {"type": "BoxCollider", "size": [0.9, 0.9, 0.9]}]},
        {"name": "Rope", "position": [50, 6.5, 0], "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
            {"type": "crateShoot", "ammoCrate": "AmmoCrate", "antiBullet": "AntiBullet", "crowRope": true}]})");
    w->StepSeconds(0.5);
    EXPECT_NEAR(Pos("AmmoCrate").y, 5, 1e-4);
    ShootAt(Vector3(50, 6.5f, 0));
    EXPECT_EQ(Body("AmmoCrate"), 56);
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Rope_Snap"), 1);
    // The rope turns off its own trigger as it snaps, and this is what keeps the second shot below
    // from sounding again.
    EXPECT_FALSE(w->Get<platform::SphereCollider>("Rope").enabled());
    EXPECT_FALSE(Box("AntiBullet"));
    w->StepSeconds(1.5);
    // The crate rests at 0.2 + 0.4 = 0.6. The fall of 4.4 takes about 0.95 s, within the wait.
    EXPECT_LT(Pos("AmmoCrate").y, 1);
    // A second shot finds no rope.
    ShootAt(Vector3(50, 6.5f, 0));
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Rope_Snap"), 1);

    StepThroughBlackout();
    w->StepSeconds(0.5);
    EXPECT_TRUE(w->Get<platform::SphereCollider>("Rope").enabled());
    EXPECT_TRUE(Box("AntiBullet"));
    EXPECT_EQ(Body("AmmoCrate"), 126);
    // Half a second after the reset the crate is still at its start, so it is held there again and
    // not merely moved back.
    EXPECT_NEAR(Pos("AmmoCrate").y, 5, 1e-4);
    ShootAt(Vector3(50, 6.5f, 0));
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Rope_Snap"), 2);
    EXPECT_EQ(Body("AmmoCrate"), 56);
}

// The swing: its seat follows the hero probe's height in each frame; a shot unrolls it.
class Swing : public Props {
protected:
    void Build(bool rolled = true) {
        // The shot target and the seat are separate objects. Swing takes the bullet at height 33,
        // while Seat carries the collider that is switched. The controller has parameters but no
        // layers, so the tests can read the two flags but no animation state.
        BuildProps(R"(
            {"name": "Seat", "position": [60, 30, 0], "components": [{"type": "BoxCollider", "size": [2, 0.2, 2]}]},
            {"name": "Arrow", "position": [60, 35, 0]},
            {"name": "Swing", "position": [60, 33, 0], "components": [
                {"type": "SphereCollider", "isTrigger": true, "radius": 1},
                {"type": "Animator", "controller": {"parameters": [{"name": "ComeDown"}, {"name": "Reset"}]}},
                {"type": "swingRoll", "animator": "Swing", "swingCollider": "Seat", "arrowObj": "Arrow",
                 "isRolled": )" +
                   std::string(rolled ? "true" : "false") + "}]}");
        // The hero held still, so that the probe's height is exact.
        w->Get<platform::Rigidbody>("Player").constraints = 126;
        // One frame runs before Build returns, because the tests read the flags and the probe's
        // height straight afterwards.
        w->Step();
    }
    // ComeDown and Reset work as a pair. A shot leaves the first set and the second clear, and a
    // blackout swaps them.
    bool Down() { return w->Get<platform::Animator>("Swing").GetBool("ComeDown"); }
    bool Reset() { return w->Get<platform::Animator>("Swing").GetBool("Reset"); }
};

TEST_F(Swing, TheSeatIsSolidOnlyWhileTheHeroProbeIsAboveIt) {
    Build();
    // Read once and used for all cases, which works because the hero's body is held by its mask.
    const float probe = w->Object("Player/raycastDetector").transform().position().y;
    // Here d is how far the probe is above the seat. Level with it, at 0, is not solid, and there
    // is no upper limit as far as 8. The last case comes after solid ones, so it also shows the
    // seat turning off again.
    for (const auto& [d, solid] : std::vector<std::pair<float, bool>>{
             {-3, false}, {0, false}, {0.5f, true}, {4.9f, true}, {5, true}, {8, true}, {-0.5f, false}}) {
        SCOPED_TRACE(d);
        w->Object("Seat").transform().SetPosition(Vector3(60, probe - d, 0));
        w->Step();
        EXPECT_EQ(Box("Seat"), solid);
    }
}

TEST_F(Swing, AShotUnrollsItOnceAndTheResetRollsItUpWithTheArrowLeftOff) {
    Build();
    EXPECT_FALSE(Down());
    ShootAt(Vector3(60, 33, 0));
    EXPECT_TRUE(Down());
    EXPECT_FALSE(Reset());
    // The arrow is hidden by the first shot, and the check after the reset shows that it does not
    // come back.
    EXPECT_FALSE(w->Object("Arrow").activeSelf());
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Swing_Unravel"), 1);
    ShootAt(Vector3(60, 33, 0));
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Swing_Unravel"), 1);
    Blackout();
    // Both flags have already swapped one frame after the blackout begins, so the roll-up does not
    // wait for the blackout to finish.
    w->Step();
    EXPECT_TRUE(Reset());
    EXPECT_FALSE(Down());
    StepThroughBlackout();
    EXPECT_FALSE(w->Object("Arrow").activeSelf());
    ShootAt(Vector3(60, 33, 0));
    EXPECT_TRUE(Down());
    EXPECT_EQ(OneShots("event:/Environment/OBJ_Swing_Unravel"), 2);
}

TEST_F(Swing, ASwingPlacedUnrolledComesDownAtOnceAndAgainAfterEachReset) {
    Build(false);
    EXPECT_TRUE(Down());
    EXPECT_TRUE(w->Get<swingRoll>("Swing").posDown);
    StepThroughBlackout();
    EXPECT_TRUE(Down());
    // With isRolled false, Reset ends up clear and ComeDown set, the opposite of what a blackout
    // leaves on a rolled swing.
    EXPECT_FALSE(Reset());
}

// The props that a presence or a shot lets go for good: held from creation, released, never reset.
TEST_F(Props, RockTreeBirdAndWallAreHeldUntilTheirMomentAndStayReleasedThroughTheReset) {
    // The rock's trigger box hangs 4 below it and spans y 0 to 4, so the hero sets it off from the
    // ground. The bodies are given without constraints or a kinematic flag, so the holds checked
    // below are put on by the components. The bird's only collider is a trigger, so no floor stops
    // its fall.
    BuildProps(R"(
        {"name": "FallingRock", "position": [30, 6, 0], "components": [
            {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5},
            {"type": "BoxCollider", "isTrigger": true, "center": [0, -4, 0], "size": [2, 4, 4]},
            {"type": "RockFall"}]},
        {"name": "lightningTree", "position": [45, 4, 0], "components": [
            {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 6, 0.5]}]},
        {"name": "TreeZone", "position": [50, 1, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 4, 4]}, {"type": "LightningTree"}]},
        {"name": "Bird", "position": [60, 8, 0], "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
            {"type": "littleBird"}]},
        {"name": "ballregister", "position": [70, 8, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "MinecartRocks"}]},
        {"name": "Wall", "position": [80, 3, 0], "components": [
            {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1, 2, 2]}, {"type": "UnfreezeWall"}]},
        {"name": "Stone", "tag": "Pickup", "position": [70, 30, 0], "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})");
    w->StepSeconds(1);
    // This is a reference to the live component, so the later checks through it see the release
    // and the state after the blackout.
    const auto& rock = w->Get<platform::Rigidbody>("FallingRock");
    EXPECT_TRUE(rock.isKinematic);
    EXPECT_FALSE(rock.useGravity);
    EXPECT_EQ(Body("lightningTree"), 126);
    EXPECT_EQ(w->Get<platform::Rigidbody>("lightningTree").interpolation, 1);
    EXPECT_TRUE(w->Get<platform::Rigidbody>("Wall").isKinematic);
    // The heights are taken after a full second of holding and serve as the base for the drops
    // measured further down.
    const float rockY = Pos("FallingRock").y, birdY = Pos("Bird").y, wallY = Pos("Wall").y;
    EXPECT_NEAR(rockY, 6, 1e-4);
    EXPECT_NEAR(birdY, 8, 1e-4);
    EXPECT_NEAR(wallY, 3, 1e-4);

    MoveHero(30);
    w->Step(2);
    EXPECT_FALSE(rock.isKinematic);
    EXPECT_TRUE(rock.useGravity);
    MoveHero(50);
    w->Step(2);
    EXPECT_EQ(Body("lightningTree"), 98);
    ShootAt(Vector3(60, 8, 0));
    // The bird is released by switching its gravity on, while the rock and the wall stop being
    // kinematic and the tree gets a new mask.
    EXPECT_TRUE(w->Get<platform::Rigidbody>("Bird").useGravity);
    Put("Stone", Vector3(70, 8, 0));
    w->Step(2);
    // The stone in the register sets this flag, and the wall, a separate object 10 units away,
    // comes free within the same two frames.
    EXPECT_TRUE(w->Get<MinecartRocks>("ballregister").wallisdistructable);
    EXPECT_FALSE(w->Get<platform::Rigidbody>("Wall").isKinematic);
    w->StepSeconds(1.5);
    EXPECT_LT(Pos("FallingRock").y, rockY - 4);
    EXPECT_LT(Pos("Bird").y, birdY - 4);
    // The wall's drop is the shortest: it is 2 high, so its centre goes from 3 to 1.2 at most, and
    // the bound is 1 instead of 4.
    EXPECT_LT(Pos("Wall").y, wallY - 1);

    MoveHero(0);
    // Hero and stone leave their triggers before the blackout, so what stays released afterwards
    // is kept state and not a second release.
    Put("Stone", Vector3(70, 30, 0));
    StepThroughBlackout();
    EXPECT_FALSE(rock.isKinematic);
    EXPECT_EQ(Body("lightningTree"), 98);
    EXPECT_TRUE(w->Get<platform::Rigidbody>("Bird").useGravity);
    EXPECT_TRUE(w->Get<MinecartRocks>("ballregister").wallisdistructable);
    EXPECT_FALSE(w->Get<platform::Rigidbody>("Wall").isKinematic);
}

} // namespace
