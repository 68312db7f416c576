// The liftable objects' own rules beside a levitation: the big box pulled sideways, the hidden box, the
// put-back, the trigger press for every object that may let go, impact sounds, the sheep's electricity
// and the dragonfly; the small levitation zones; and the older prototypes (the electricity projectile,
// the shot volume and the first level's shooter).
#include <gtest/gtest.h>

#include <cmath>

#include "hero/GrabPickups.h"
#include "hero/PickUpObjects.h"
#include "hero/PickupScript.h"
#include "hero/Shoot.h"
#include "hero/levitateObjects.h"
#include "hero/levitateStopper.h"
#include "hero/playerStopper.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/hero/DogScene.h"

namespace {

// Builds small scenes of liftable objects as JSON text, drops them into the dog scene with the dog
// in the bag, and checks how they move, sound and change state. Liftable writes one object,
// several are joined with commas, and Objects hands the text to the scene before the world exists,
// because what an object does at the start depends on where it stands. The tests then place the
// lift point and the ball by hand, press a button or call the script directly, and step the world.
// Positions set by hand take effect in the scripts and the physics at the next step.
herotest::SceneOptions InBag() {
    herotest::SceneOptions o;
    o.haveTuvo = o.grabbed = true;
    return o;
}

// Goes through the JSON writer, so the number can be pasted into the scene text as it is.
std::string Num(float v) {
    return platform::Json(v).dump();
}

// The parts are pasted in without escaping. Both keys and children must begin with a comma when
// not empty, as they continue an object already open: keys extends the PickupScript entry,
// children the object itself after its components.
std::string Liftable(const std::string& name, const std::string& tag, float x, float y,
                     const std::string& keys, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + Num(x) + ", " + Num(y) +
           R"(, 0], "components": [
        {"type": "Rigidbody", "constraints": 8}, {"type": "BoxCollider"}, {"type": "MeshRenderer"},
        {"type": "PickupScript")" +
           keys + "}]" + children + "}";
}

// The extra text is a comma-joined list of objects without outer brackets. The accessors search by
// name at each call, so a test can use them for whatever it put in the scene.
struct Objects : dogtest::Dog {
    explicit Objects(const std::string& extra) : Dog(InBag(), extra) {}
    GrabPickups& grab() { return world.Get<GrabPickups>("grabBox"); }
    Transform& lift() { return world.Object("liftPos").transform(); }
    Transform& ball() { return world.Object("ShootProjectile").transform(); }
    PickupScript& pickup(const std::string& name) { return world.Get<PickupScript>(name); }
    platform::Rigidbody& body(const std::string& name) { return world.Get<platform::Rigidbody>(name); }
    // Reads started sounds, a different event channel from one-shots, so a sound played the other
    // way is not counted.
    int Starts(const std::string& path) const {
        int n = 0;
        for (const auto& e : world.Events("audio.start"))
            if (e.data["path"] == path) ++n;
        return n;
    }
};

TEST(BigBox, TheBallOnItPullsItSidewaysTowardTheLiftPointWhichIsDrawnOntoItAndItNeverHangs) {
    Objects o(Liftable("Crate", "Pickup", 6, 0.5f, R"(, "isBigbox": true)"));
    // A big box never lets go at the start: it keeps its layer.
    EXPECT_EQ(o.world.Object("Crate").layer, 0);
    EXPECT_TRUE(o.pickup("Crate").canstartletgo);
    // Level with the crate and 6 to its right, so the pull has no upward part.
    o.lift().SetPosition(Vector3(12, 0.5f, 0));
    o.ball().SetPosition(Vector3(6, 0.5f, 0)); // the ball more than 1 away: nothing happens
    o.ball().SetPosition(Vector3(6, 3, 0));
    o.world.Step(5);
    EXPECT_NEAR(o.At("Crate").x, 6, 1e-3f);
    EXPECT_EQ(o.lift().position(), Vector3(12, 0.5f, 0));
    float liftBefore = o.lift().position().x;
    for (int f = 0; f < 30; ++f) {
        // The crate moves, so the ball is put back on it before each step; otherwise it would fall
        // behind and the pull would end.
        o.ball().SetPosition(o.At("Crate"));
        o.world.Step();
        // The lift point may only come closer, frame by frame; the small slack is for rounding.
        EXPECT_LE(o.lift().position().x, liftBefore + 1e-4f) << f;
        liftBefore = o.lift().position().x;
    }
    EXPECT_GT(o.At("Crate").x, 6);
    // The lift point came from 12 to within about 1 of the crate's start, so it covered most of
    // the gap, not the crate.
    EXPECT_LT(o.lift().position().x, 7);
    // Pulled but never taken up: the crate keeps its gravity, which is why it cannot hang.
    EXPECT_FALSE(o.pickup("Crate").pickedup);
    EXPECT_TRUE(o.body("Crate").useGravity);
}

TEST(HiddenBox, IsNotMovedByAShotWithin10OfItsStartAndShotAt10BeyondIt) {
    // The start is x = 6, so these are distances of 0 and 12, one on either side of the limit of
    // 10, which lies at x = 16.
    for (float x : {6.f, 18.f}) {
        SCOPED_TRACE(x);
        Objects o(Liftable("Hidden", "Pickup", 6, 0.5f, R"(, "hiddenBox": true)"));
        o.world.Object("Hidden").transform().SetPosition(Vector3(x, 0.5f, 0));
        // The script needs a frame to measure the distance and set the shot speed before the shot
        // is fired.
        o.world.Step();
        EXPECT_FLOAT_EQ(o.pickup("Hidden").shootSpeed, x > 16 ? 10.f : 0.f);
        o.lift().SetPosition(o.At("Player") + Vector3(3, 2, 0));
        // Starts the shot routine directly, so neither a levitation nor a trigger press has a part
        // in the result.
        o.world.Get<PickupScript>("Hidden").StartRoutine("shootPickup");
        o.world.Step(3);
        EXPECT_NEAR(o.body("Hidden").velocity().magnitude(), x > 16 ? 10.f : 0.f, 0.5f);
    }
}

TEST(PutBack, AnObjectKnockedBeyondItsRespawnDistanceIsBackAtOnceAtRestUnlessItMayNotReset) {
    for (bool canReset : {true, false}) {
        SCOPED_TRACE(canReset);
        Objects o(Liftable("Box", "Pickup", 6, 0.5f,
                           std::string(R"(, "canReset": )") + (canReset ? "true" : "false")));
        // 114 to the right of its start. The velocity set next shows whether the put-back also
        // stops the body, not only moves it.
        o.world.Object("Box").transform().SetPosition(Vector3(120, 5, 0));
        o.body("Box").SetVelocity(Vector3(3, 0, 0));
        o.world.Step();
        if (canReset) {
            // Compared exactly after a single step: the object is placed at its start, not drawn
            // back over several frames.
            EXPECT_EQ(o.At("Box"), Vector3(6, 0.5f, 0));
            EXPECT_EQ(o.body("Box").velocity(), Vector3::zero());
        } else {
            EXPECT_GT(o.At("Box").x, 100);
        }
    }
}

TEST(TriggerPress, EveryObjectThatMayLetGoIsShotAlongTheAimOthersStay) {
    // "Near" starts within 100 of the parked ball, so it never let go and still may; "Far" let go at
    // the start.
    Objects o(Liftable("Near", "Pickup", -6, 0.5f, "") + ", " + Liftable("Far", "Pickup", 6, 0.5f, ""));
    o.ball().SetPosition(Vector3(-6, -60, 0));
    EXPECT_FALSE(o.pickup("Far").canstartletgo);
    o.world.Object("Near").GetComponent<PickupScript>()->canstartletgo = true;
    // The offset (-8, 6) has length 10, so the aim is (-0.8, 0.6): up and to the left.
    o.lift().SetPosition(o.At("Player") + Vector3(-8, 6, 0));
    // The direction runs from the hero to the lift point and does not depend on where the shot
    // object stands.
    const Vector3 aim = (o.lift().position() - o.At("Player")).normalized();
    o.Tap("Trigger");
    o.world.Step(2);
    // A dot product of at least 0.98 allows about 11 degrees, which leaves room for the gravity of
    // the two frames.
    EXPECT_NEAR(Vector3::Dot(o.body("Near").velocity().normalized(), aim), 1, 0.02f);
    EXPECT_GT(o.body("Near").velocity().magnitude(), 35);
    EXPECT_LT(o.body("Far").velocity().magnitude(), 0.1f);
    // The shot uses up the permission to let go, so another press would find nothing to shoot
    // until it is given again.
    EXPECT_FALSE(o.pickup("Near").canstartletgo);
    EXPECT_TRUE(o.pickup("Near").canAddJoint);
}

TEST(Impacts, AFastHitPlaysTheBoxOrRockSoundAndASheepOrASlowHitNone) {
    struct Case {
        const char* name;
        std::string keys;
        float drop; // height of the fall; 10 lands at about 14 units a second
        const char* sound;
    };
    // Landing speed is the root of 2 x 9.81 x drop: about 14 for a drop of 10 and about 5.4 for
    // 1.5, so the last case stays below the sound's limit.
    const Case cases[] = {
        {"box", "", 10, "event:/Environment/OBJ_Little_Box_Impact"},
        {"rock", R"(, "isrock": true)", 10, "event:/Environment/OBJ_Little_Rock_Impact"},
        {"sheep", R"(, "issheep": true)", 10, nullptr},
        {"slow box", "", 1.5f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objects o(Liftable("Thing", "Pickup", 6, 0.5f + c.drop, c.keys));
        // A fall of 10 takes about 1.4 s, which leaves a second for the object to come to rest.
        o.world.StepSeconds(2.5);
        // Proves that the object really landed; otherwise silence would also pass for one still in
        // the air.
        EXPECT_NEAR(o.At("Thing").y, 0.5f, 0.05f);
        const int box = o.Starts("event:/Environment/OBJ_Little_Box_Impact");
        const int rock = o.Starts("event:/Environment/OBJ_Little_Rock_Impact");
        if (!c.sound) {
            EXPECT_EQ(box + rock, 0);
        } else {
            EXPECT_GE(o.Starts(c.sound), 1);
            // A bounce may repeat the right sound, so its count is open, but the equal sum shows
            // that the other sound never played.
            EXPECT_EQ(box + rock, o.Starts(c.sound));
        }
    }
}

TEST(Sheep, ShowsItsElectricityWhileItHangsAndTheDragonflyKeepsItsGravityOnLettingGo) {
    Objects o(Liftable("SwimSheep", "Sheep", 8, 0.5f,
                       R"(, "issheep": true, "sheepElectricity": "SwimSheep/Sparks")",
                       R"(, "children": [{"name": "Sparks"}])") +
              ", " + Liftable("Fly", "Pickup", -8, 4, R"(, "dragonFly": true)"));
    EXPECT_FALSE(o.world.Object("SwimSheep/Sparks").activeSelf());
    // With the lift point on the sheep itself, the grab finds it there and has no distance to
    // cover.
    o.lift().SetPosition(o.At("SwimSheep"));
    o.world.Step();
    o.grab().pressGrab();
    o.world.StepSeconds(0.5);
    EXPECT_TRUE(o.pickup("SwimSheep").pickedup);
    EXPECT_TRUE(o.world.Object("SwimSheep/Sparks").activeSelf());
    // Dropping ends the levitation, and the sparks must go out with it, although the sheep itself
    // stays in the scene.
    o.Tap("Tuvodrop");
    o.world.StepSeconds(0.3);
    EXPECT_FALSE(o.world.Object("SwimSheep/Sparks").activeSelf());
    // The dragonfly let go at the start: drag 5, and its gravity left as the scene set it.
    EXPECT_FLOAT_EQ(o.body("Fly").drag, 5);
}

TEST(LevitationZones, TheStopperBlocksWhileTheHeroStaysAndTheOlderZoneHoldsAPickupForGood) {
    Objects o(R"({"name": "Bounds", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [6, 6, 6]}, {"type": "levitateStopper"}]},
        {"name": "Holder", "position": [30, 1, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "levitateObjects"}]},
        )" + Liftable("Box", "Pickup", 30, 0.5f, ""));
    o.world.Step(2);
    EXPECT_FALSE(o.world.Get<levitateStopper>("Bounds").canlevitate);
    // The volume reaches 3 to either side of x = 0, so -40 is well outside. The steps after it let
    // the physics notice that he left.
    o.world.Object("Player").transform().SetPosition(Vector3(-40, 1, 0));
    o.world.Step(3);
    EXPECT_TRUE(o.world.Get<levitateStopper>("Bounds").canlevitate);

    auto& holder = o.world.Get<levitateObjects>("Holder");
    // The box has been inside the volume since the start, so a pickup alone does not set the zone
    // off; it also needs a grab press that is still waiting.
    EXPECT_FALSE(holder.levitate); // no grab press waits
    o.grab().grabPressed = true;
    o.grab().speedAdjustment = 0;
    o.world.Object("Player").GetComponent<playerStopper>()->disableInput = true; // keep the press waiting
    o.world.Step(2);
    EXPECT_TRUE(holder.levitate);
    EXPECT_EQ(holder.pickupObj.get(), &o.world.Object("Box"));
    EXPECT_LT(Vector3::Distance(o.At("Box"), o.lift().position()), 0.5f);
    EXPECT_EQ(o.At("grabBox"), Vector3::zero());
}

TEST(OlderShooters, TheShotVolumeShowsFor03sAndTheFirstLevelShooterFiresTowardTheForcePoint) {
    Objects o(
        R"({"name": "shootForce", "position": [20, 3, 0]}, {"name": "shootSpawn", "position": [1, 1.5, 0]},
        {"name": "Shooter", "components": [{"type": "BoxCollider"}, {"type": "Animator", "controller": {
            "parameters": [{"name": "Shoot"}]}}, {"type": "Shoot", "animator": "Shooter"},
            {"type": "firstlevelShoot", "bullet": "bullet", "shootspeed": 30}]})");
    o.world.Step(2);
    Transform& volume = o.world.Object("shootForce").transform();
    // The volume is parked far away until a shot brings it in.
    EXPECT_EQ(volume.localPosition(), Vector3(999, 999, 999));
    o.Tap("Shoot", true);
    EXPECT_EQ(volume.localScale(), Vector3(3, 4, 20));
    EXPECT_EQ(volume.localPosition(), Vector3(0, 2, 6));
    o.world.Step();
    EXPECT_TRUE(o.world.Get<platform::Animator>("Shooter").GetBool("Shoot"));
    o.world.StepSeconds(0.3);
    // Hidden by its scale: after the 0.3 s it has shrunk to nothing.
    EXPECT_EQ(volume.localScale(), Vector3::zero());
    EXPECT_FALSE(o.world.Get<Shoot>("Shooter").shooter);
    // The first level's bullet flew along the hero-to-force-point direction, the force point being where
    // the shot volume had just put it.
    GameObject* shot = GameObject::Find("bullet(Clone)");
    ASSERT_NE(shot, nullptr);
    const Vector3 aim = (Vector3(0, 2, 6) - o.At("Player")).normalized();
    // Gravity would not pass here: 0.3 s of falling adds about 3 units a second to 30, enough to
    // lower the product to about 0.995.
    EXPECT_NEAR(Vector3::Dot(shot->Need<platform::Rigidbody>().velocity().normalized(), aim), 1, 1e-3f);
    EXPECT_NEAR(shot->Need<platform::Rigidbody>().velocity().magnitude(), 30, 0.1f);
}

TEST(OlderShooters, TheElectricityProjectileFliesToTheObjectWhichThenSticksAtTheLiftPoint) {
    Objects o(
        R"({"name": "tuvo_head", "position": [2, 1, 0]}, {"name": "Spark", "tag": "ElectricityProjectile",
        "position": [0, 1, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]},
        {"name": "Rock", "position": [10, 0.5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
            {"type": "PickUpObjects", "projectile": "Spark", "liftpos": "Player/AimCenter"}]})");
    o.Tap("Grab", true);
    // The press only sends the projectile off; the object counts as picked up once it has been
    // reached.
    EXPECT_TRUE(o.world.Get<PickUpObjects>("Rock").shootprojectile);
    o.world.StepSeconds(1.5);
    auto& rock = o.world.Get<PickUpObjects>("Rock");
    EXPECT_TRUE(rock.pickup);
    // Now kinematic, so forces and gravity no longer move it and it can stay at the lift point.
    EXPECT_TRUE(o.body("Rock").isKinematic);
    EXPECT_FLOAT_EQ(rock.pullDamping, 999);
    // The lift point here is the one named in the object's own liftpos field, not the liftPos
    // object that lift() returns.
    EXPECT_LT(Vector3::Distance(o.At("Rock"), o.At("Player/AimCenter")), 0.1f);
}

} // namespace
