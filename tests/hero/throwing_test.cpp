// The older lift-and-throw carrier on the device buttons: a lift onto a fixed joint to the hero, the
// drop and the throw with their waits, the refused lift, the dragged pushable, the hero's death throwing
// what he holds, and the mended mass factor.
#include <gtest/gtest.h>

#include <cmath>

#include "hero/Health.h"
#include "hero/PlayerMove.h"
#include "hero/Throwing.h"
#include "platform/anim/Animator.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "tests/hero/DogScene.h"

namespace {

herotest::SceneOptions Carrier(const std::string& throwing = "") {
    herotest::SceneOptions o;
    o.heroExtra = R"(, {"type": "AudioSource"}, {"type": "Throwing", "liftPos": "Player/HoldPoint",
        "pickUpSound": "pickup", "throwSound": "throw", "pullDamping": 5)" +
                  (throwing.empty() ? std::string(R"(, "animator": "Player")") : throwing) + "}";
    // In front of him, inside the carrier's trigger box: a dropped crate lands where it can be lifted again.
    o.heroChildren = R"(, {"name": "HoldPoint", "position": [0, 0.3, 1]})";
    return o;
}

// A crate in front of the hero, inside the trigger box that the carrier makes for itself.
std::string Crate(const std::string& tag = "Pickup", float mass = 2, bool mesh = true) {
    return R"({"name": "Crate", "tag": ")" + tag + R"(", "position": [1.2, 0.4, 0], "components": [
        {"type": "Rigidbody", "mass": )" +
           std::to_string(mass) + R"(, "constraints": 8}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]})" +
           (mesh ? R"(, {"type": "MeshRenderer", "shape": "cube"})" : "") + "]}";
}

struct Carry : dogtest::Dog {
    explicit Carry(const std::string& extra = Crate(), const std::string& throwing = "")
        : Dog(Carrier(throwing), extra) {
        world.StepSeconds(0.2); // a lift waits 0.2 s after the last throw, and the clock starts at 0
    }
    Throwing& carrier() { return world.Get<Throwing>("Player"); }
    platform::Rigidbody& crate() { return world.Get<platform::Rigidbody>("Crate"); }
    void Lift() {
        device.Press("Grab");
        world.Step();
        device.Release("Grab");
        world.Step();
    }
};

TEST(Throwing, GrabLiftsThePickupOntoAJointAboveTheHeroAndShootThrowsItAlongItsOwnAxes) {
    Carry c;
    EXPECT_TRUE(c.world.Logged("No grabBox object assigned to 'Throwing' script"));
    c.Lift();
    ASSERT_EQ(c.carrier().heldObj.get(), &c.world.Object("Crate"));
    EXPECT_EQ(c.carrier().holdPos, c.At("Player/HoldPoint"));
    EXPECT_FLOAT_EQ(c.crate().mass, 0.02f);
    EXPECT_EQ(c.crate().interpolation, 1);
    ASSERT_TRUE(c.carrier().joint);
    EXPECT_EQ(c.carrier().joint->connectedBody.get(), &c.world.Get<platform::Rigidbody>("Player"));
    EXPECT_EQ(c.ClipPlays("Player", "pickup"), 0); // a one-shot of the hero's source, not a play
    EXPECT_TRUE(c.world.Get<platform::Animator>("Player").GetBool("HoldingPickup"));

    // Carried along as the hero walks, touching him and never pushed off by his body.
    c.touch.HoldAxis("Horizontal", 1);
    c.world.StepSeconds(1);
    c.touch.HoldAxis("Horizontal", 0);
    c.world.StepSeconds(0.5);
    EXPECT_GT(c.At("Player").x, 2);
    EXPECT_LT(Vector3::Distance(c.At("Crate"), c.At("Player/HoldPoint")), 0.15f);

    c.device.Press("Shoot");
    c.world.Step();
    c.device.Release("Shoot");
    EXPECT_EQ(c.carrier().heldObj.get(), nullptr);
    EXPECT_FLOAT_EQ(c.crate().mass, 2);
    c.world.Step();
    EXPECT_FALSE(c.world.Object("Crate").GetComponent<platform::FixedJoint>());
    // (0, 5, 7) in the crate's own axes: the crate turned with the hero, who faces +x.
    const Vector3 v = c.crate().velocity();
    EXPECT_NEAR(v.x, 7, 0.5f);
    EXPECT_NEAR(v.y, 5, 0.5f);
    EXPECT_FALSE(c.world.Get<platform::Animator>("Player").GetBool("HoldingPickup"));
}

TEST(Throwing, ADropWaitsForAFrameOfTheLiftAndALiftForTwoTenthsOfTheDrop) {
    Carry c;
    // "Grab" held: the lift, and its own press does not drop at once.
    c.device.Press("Grab");
    c.world.Step(2);
    ASSERT_TRUE(c.carrier().heldObj);
    c.device.Release("Grab");
    c.world.StepSeconds(0.2);
    c.device.Press("Grab");
    c.world.Step();
    EXPECT_FALSE(c.carrier().heldObj); // dropped
    const float dropped = c.carrier().timeOfThrow;
    // Still held down: no new lift within 0.2 s of the drop, then it lifts again.
    while (!c.carrier().heldObj && c.world.time() < dropped + 1)
        c.world.Step();
    EXPECT_GT(c.carrier().timeOfPickup - dropped, 0.2f);
    EXPECT_LT(c.carrier().timeOfPickup - dropped, 0.2f + 3.f / 30);
}

TEST(Throwing, AHoldPointTakenByLayerOneRefusesTheLiftWithItsMessage) {
    Carry c(Crate() + R"(, {"name": "Beam", "layer": 1, "position": [1.6, 2.2, 0], "components": [
        {"type": "BoxCollider", "size": [2, 1, 4]}]})");
    c.Lift();
    EXPECT_FALSE(c.carrier().heldObj);
    EXPECT_TRUE(c.world.Logged("Can't lift object here."));
    EXPECT_FLOAT_EQ(c.crate().mass, 2);
}

TEST(Throwing, AnObjectWithoutAMeshIsNotLifted) {
    Carry c(Crate("Pickup", 2, false));
    c.Lift();
    EXPECT_FALSE(c.carrier().heldObj);
    EXPECT_FLOAT_EQ(c.crate().mass, 2);
}

TEST(Throwing, APushableIsDrawnTowardTheHeroAndHeldOnAJointUntilGrabGoesUp) {
    Carry c(Crate("Pushable"));
    const float before = c.At("Crate").x;
    auto& move = c.world.Get<PlayerMove>("Player");
    auto& arms = c.world.Get<platform::Animator>("Player");
    c.device.Press("Grab");
    for (int f = 0; f < 10; ++f) {
        c.world.Step();
        ASSERT_EQ(c.carrier().heldObj.get(), &c.world.Object("Crate")) << f;
        ASSERT_TRUE(c.carrier().joint) << f;
        EXPECT_EQ(c.carrier().joint->connectedBody.get(), &c.world.Get<platform::Rigidbody>("Player"));
        EXPECT_FLOAT_EQ(move.rotateSpeed, 0) << f;
    }
    c.world.Step();
    EXPECT_TRUE(arms.GetBool("HoldingPushable"));
    EXPECT_FALSE(arms.GetBool("HoldingPickup"));
    EXPECT_LT(c.At("Crate").x, before);
    EXPECT_FALSE(c.world.Logged("'Pushable' object dropped"));
    for (const auto& e : c.world.Events("audio.clip"))
        EXPECT_NE(e.data["clip"], "pickup"); // a drag is no lift
    c.device.Release("Grab");
    c.world.Step(2);
    EXPECT_FALSE(c.carrier().heldObj);
    EXPECT_FALSE(c.carrier().joint);
    EXPECT_FLOAT_EQ(move.rotateSpeed, 0.7f);
    EXPECT_FALSE(arms.GetBool("HoldingPushable"));
    EXPECT_FALSE(c.world.Logged("'Pushable' object dropped"));
}

TEST(Throwing, APushableWhoseJointIsGoneIsDroppedWithItsMessage) {
    Carry c(Crate("Pushable"));
    c.device.Press("Grab");
    c.world.Step(2);
    ASSERT_TRUE(c.carrier().joint);
    platform::Destroy(c.carrier().joint.get());
    c.world.Step(2);
    EXPECT_TRUE(c.world.Logged("'Pushable' object dropped because the 'holdingBreakForce'"));
    EXPECT_FLOAT_EQ(c.world.Get<PlayerMove>("Player").rotateSpeed, 0.7f);
}

// Without an animator the carrier still lifts, drags and throws; only the arm bools are left alone.
TEST(Throwing, ACarrierWithoutAnAnimatorStillCarries) {
    for (const char* tag : {"Pickup", "Pushable"}) {
        SCOPED_TRACE(tag);
        Carry c(Crate(tag), R"(, "armsAnimationLayer": 0)");
        ASSERT_FALSE(c.carrier().animator);
        c.device.Press("Grab");
        c.world.Step(3);
        EXPECT_EQ(c.carrier().heldObj.get(), &c.world.Object("Crate"));
        c.device.Release("Grab");
        c.world.Step(3);
        EXPECT_EQ(bool(c.carrier().heldObj), std::string(tag) == "Pickup");
    }
}

TEST(Throwing, TheHerosDeathThrowsWhatHeHolds) {
    Carry c;
    c.Lift();
    ASSERT_TRUE(c.carrier().heldObj);
    c.world.Object("Player").AddComponent<Health>()->Death();
    EXPECT_FALSE(c.carrier().heldObj);
    EXPECT_FLOAT_EQ(c.crate().mass, 2);
}

TEST(Throwing, AMassFactorOfZeroOrLessIsRefusedAndNoMassReachesZero) {
    struct Case {
        float weightChange;
        float held;
        bool refused;
    };
    const Case cases[] = {{0, 2, true}, {-1, 2, true}, {1e-12f, platform::Rigidbody::kMinMass, false}, {0.5f, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.weightChange);
        Carry c(Crate(), R"(, "weightChange": )" + platform::Json(k.weightChange).dump());
        EXPECT_EQ(c.world.Logged("Throwing.weightChange must be above 0", platform::LogLevel::Error),
                  k.refused);
        c.Lift();
        ASSERT_TRUE(c.carrier().heldObj);
        EXPECT_FLOAT_EQ(c.crate().mass, k.held);
        EXPECT_GT(c.crate().mass, 0);
        c.world.StepSeconds(0.5);
        EXPECT_TRUE(std::isfinite(c.At("Crate").y));
        c.device.Press("Shoot");
        c.world.Step();
        c.device.Release("Shoot");
        EXPECT_FLOAT_EQ(c.crate().mass, 2);
        c.world.Step(3);
        EXPECT_TRUE(std::isfinite(c.crate().velocity().x));
    }
}

} // namespace
