// The older dog carrier on device input: the dog climbs into the bag straight or up and over, and jumps
// out beside the hero on the next press; a press while it is still climbing is ignored.
#include <gtest/gtest.h>

#include "hero/tuvoGrab.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/hero/DogScene.h"

using dogtest::Dog;

namespace {

struct Carrier : Dog {
    explicit Carrier(bool straight, float grabSpeed = 1)
        : Dog(Options(), R"({"name": "BagStatic"},
            {"name": "BagMoving"})") {
        carrier = world.Object("Player").AddComponent<tuvoGrab>();
        carrier->tuvo = &world.Object("TUVO");
        carrier->tuvoPos = &world.Object("Player/TuvoPos");
        carrier->tuvoPosHand = &world.Object("Player/TuvoPosHand");
        carrier->Bag_static = &world.Object("BagStatic");
        carrier->Bag_moving = &world.Object("BagMoving");
        carrier->grabdistance = 3;
        carrier->StraightJmp = straight;
        carrier->grabSpeed = grabSpeed;
        world.Step(2);
    }
    // The newer carrier beside it never reaches the dog.
    static herotest::SceneOptions Options() {
        herotest::SceneOptions o = dogtest::Near();
        o.pickupExtra = "";
        return o;
    }
    tuvoGrab* carrier = nullptr;
    float DogToBag() { return DogTo("Player/TuvoPos"); }
};

TEST(OlderCarrier, StraightInOnOnePressAndOutBesideTheHeroOnTheNext) {
    Carrier c(true);
    c.Tap("Tuvodrop", true);
    EXPECT_TRUE(c.carrier->grabbed && c.carrier->tuvoisgrabbed && c.carrier->isInBag);
    EXPECT_LT(c.DogToBag(), 1e-3);
    EXPECT_TRUE(c.dogBody().isKinematic);
    EXPECT_FALSE(c.world.Get<platform::CapsuleCollider>("TUVO").enabled());
    EXPECT_TRUE(c.world.Object("BagStatic").activeSelf());
    EXPECT_FALSE(c.world.Object("BagMoving").activeSelf());
    EXPECT_EQ(c.ClipPlays("pickupTuvo", "meet"), 1);
    // It rides in the bag.
    c.world.Object("Player").transform().SetPosition(Vector3(5, 1, 0));
    c.world.Step(2);
    EXPECT_LT(c.DogToBag(), 1e-3);

    c.Tap("Tuvodrop", true);
    EXPECT_TRUE(c.carrier->jumpOut);
    EXPECT_TRUE(c.world.Object("BagMoving").activeSelf());
    int frames = 0;
    while (c.carrier->grabbed && frames < 60) {
        c.world.Step();
        ++frames;
    }
    EXPECT_LT(frames, 20);
    EXPECT_FALSE(c.carrier->jumpOut || c.carrier->isInBag || c.carrier->tuvoisgrabbed);
    EXPECT_TRUE(c.world.Logged("aaa"));
    // It lands behind the hero (he faces +x), collider on, falling to the ground.
    c.world.StepSeconds(1.5);
    EXPECT_NEAR(c.dog().position().x, c.At("Player/TuvoPos").x - 1, 0.05);
    EXPECT_NEAR(c.dog().position().y, 0.5, 0.05);
    EXPECT_TRUE(c.world.Get<platform::CapsuleCollider>("TUVO").enabled());
    EXPECT_TRUE(c.dogBody().useGravity);
    EXPECT_FALSE(c.dogBody().isKinematic);
}

TEST(OlderCarrier, UpAndOverTheDogRisesAboveTheBagBeforeItGoesDownIntoIt) {
    Carrier c(false, 0.2f);
    const float startY = c.dog().position().y;
    c.Tap("Tuvodrop", true);
    EXPECT_NEAR(c.carrier->init_dist, startY - c.At("Player/TuvoPosHand").y, 1e-4);
    float highest = startY;
    int frames = 0;
    while (!c.carrier->isInBag && frames < 120) {
        c.world.Step();
        highest = std::max(highest, c.dog().position().y);
        ++frames;
    }
    ASSERT_TRUE(c.carrier->isInBag);
    EXPECT_GT(frames, 5);
    EXPECT_GE(highest, c.At("Player/TuvoPos").y + 2 + c.carrier->init_dist);
    EXPECT_LT(c.DogToBag(), 1);
    EXPECT_FALSE(c.carrier->goingDown);
}

TEST(OlderCarrier, ASecondPressWhileTheDogIsStillClimbingIsIgnored) {
    Carrier c(false, 0.2f);
    c.Tap("Tuvodrop", true);
    c.world.Step(2);
    ASSERT_TRUE(c.carrier->grabbed);
    ASSERT_FALSE(c.carrier->isInBag);
    c.Tap("Tuvodrop", true);
    EXPECT_FALSE(c.carrier->jumpOut);
    EXPECT_EQ(c.ClipPlays("pickupTuvo", "meet"), 1);
    // The climb goes on into the bag, and from there the next press jumps out and frees the dog.
    c.world.StepSeconds(3);
    ASSERT_TRUE(c.carrier->isInBag);
    EXPECT_LT(c.DogToBag(), 1);
    c.Tap("Tuvodrop", true);
    c.world.StepSeconds(2);
    EXPECT_FALSE(c.carrier->grabbed);
    EXPECT_FALSE(c.dogBody().isKinematic);
    EXPECT_NEAR(c.dog().position().y, 0.5, 0.05);
}

} // namespace
