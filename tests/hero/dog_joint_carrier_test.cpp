// The older carrier that holds the dog on a fixed joint at a hold point: lifted while the dog's trigger
// touches and the button is held (or a zone forces it), thrown while running, dropped while standing,
// by a drop zone or by the hurt hero, and refused where the hold point is blocked.
#include <gtest/gtest.h>

#include "hero/Health.h"
#include "hero/Tuvo.h"
#include "platform/anim/Animator.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/hero/DogScene.h"

using dogtest::Dog;

namespace {

// The dog stands beside the hero with a trigger of its own around it.
herotest::SceneOptions Options() {
    herotest::SceneOptions o = dogtest::Near();
    o.dogX = -1.2f;
    o.heroExtra = R"(, {"type": "AudioSource"},
        {"type": "Tuvo", "animator": "Player", "tuvoPos": "Player/TuvoPos", "pickUpSound": "lift",
         "throwSound": "throw"})";
    return o;
}

struct JointCarrier : Dog {
    explicit JointCarrier(const std::string& extra = "") : Dog(Options(), extra) {
        // Only this carrier handles the dog; the bag's zone flags are left aside.
        bag().SetEnabled(false);
        GameObject* nose = GameObject::Create("Nose", &dog());
        nose->tag = "Tuvo";
        nose->transform().SetLocalPosition(Vector3::zero());
        nose->AddComponent<platform::SphereCollider>()->isTrigger = true;
        nose->GetComponent<platform::SphereCollider>()->radius = 1;
        carrier = &world.Get<Tuvo>("Player");
        world.Step(2);
    }
    Tuvo* carrier = nullptr;
    bool Held() { return carrier->heldObj.get() == &world.Object("TUVO"); }
    void HoldButtonFor(int frames) {
        device.Press("Tuvodrop");
        world.Step(frames);
        device.Release("Tuvodrop");
        world.Step();
    }
};

TEST(JointCarrier, HoldingTheButtonLiftsTheDogOntoAJointAtTheHoldPoint) {
    JointCarrier c;
    c.HoldButtonFor(2);
    ASSERT_TRUE(c.Held());
    EXPECT_TRUE(c.carrier->joint);
    EXPECT_EQ(c.dogBody().mass, 0.01f);
    EXPECT_EQ(c.dogBody().interpolation, 1);
    EXPECT_EQ(c.ClipPlays("Player", "lift"), 1);
    EXPECT_TRUE(c.world.Get<platform::Animator>("Player").GetBool("HoldingPickup"));
    // It hangs at the hold point and goes where the hero goes.
    c.world.Object("Player").transform().SetPosition(Vector3(4, 1, 0));
    c.world.StepSeconds(0.5);
    EXPECT_LT(c.DogTo("Player/TuvoPos"), 0.2f);
}

TEST(JointCarrier, ThrownWhileRunningDroppedWhileStandingAndNotLiftedAgainForAFifthOfASecond) {
    struct Case {
        bool running;
        float minUp; // the dog's upward speed just after the release
    };
    for (const Case k : {Case{true, 3}, Case{false, -1e9f}}) {
        JointCarrier c;
        // Running is the "Horizontal" button held; the hero himself is held in place.
        c.world.Get<platform::Rigidbody>("Player").constraints = platform::Freeze::All;
        const int interpolation = c.dogBody().interpolation;
        c.HoldButtonFor(4);
        ASSERT_TRUE(c.Held());
        if (k.running) c.device.KeyDown("right");
        c.world.Step();
        c.Tap("Tuvodrop", true);
        EXPECT_FALSE(c.carrier->heldObj) << k.running;
        EXPECT_EQ(c.dogBody().mass, 0.8f);
        EXPECT_FALSE(c.world.Get<platform::Animator>("Player").GetBool("HoldingPickup"));
        EXPECT_EQ(c.dogBody().interpolation, interpolation);
        EXPECT_EQ(c.ClipPlays("Player", "throw"), 1);
        c.world.Step();
        EXPECT_FALSE(c.carrier->joint);
        if (k.running)
            EXPECT_GT(c.dogBody().velocity().y, k.minUp);
        else
            EXPECT_LT(c.dogBody().velocity().y, 0.5f);
        if (k.running) c.device.KeyUp("right");
        // Holding the button again at once does not lift within 0.2 s of the release; later it does.
        c.dog().SetPosition(c.At("Player") + Vector3(-1.2f, -0.5f, 0));
        c.dogBody().SetVelocity(Vector3::zero());
        c.device.Press("Tuvodrop");
        c.world.Step(2);
        EXPECT_FALSE(c.carrier->heldObj);
        c.world.StepSeconds(0.3);
        EXPECT_TRUE(c.Held());
    }
}

TEST(JointCarrier, ZonesForceTheLiftAndTheDropAndTheHurtHeroLetsGo) {
    JointCarrier c(R"({"name": "Lift", "tag": "ForceTuvoPickup", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}]},
        {"name": "Drop", "tag": "Droptuvocol", "position": [30, 1, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}]})");
    c.world.Step(2);
    EXPECT_TRUE(c.carrier->forcepicktuvo);
    EXPECT_TRUE(c.Held()); // no button needed
    c.world.Object("Player").transform().SetPosition(Vector3(30, 1, 0));
    c.world.StepSeconds(0.2); // held for more than 0.1 s before the zone lets it go
    EXPECT_FALSE(c.carrier->heldObj);
    // A press clears the forced lift.
    c.Tap("Tuvodrop", true);
    EXPECT_FALSE(c.carrier->forcepicktuvo);

    c.world.Object("Player").transform().SetPosition(Vector3(0, 1, 0));
    c.world.StepSeconds(0.5);
    ASSERT_TRUE(c.Held());
    c.world.Object("Lift").SetActive(false);
    c.world.Step();
    c.world.Get<Health>("Player").tuvoDrop = true;
    c.world.Step();
    EXPECT_FALSE(c.carrier->heldObj);
}

TEST(JointCarrier, ABlockedHoldPointRefusesTheLiftWithItsMessage) {
    JointCarrier c(R"({"name": "Ceiling", "layer": 1, "position": [-0.9, 1.5, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]})");
    c.HoldButtonFor(3);
    EXPECT_FALSE(c.carrier->heldObj);
    EXPECT_TRUE(
        c.world.Logged("Can't lift object here. If nothing is above the player, make sure triggers are "
                       "set to layer index 2 (ignore raycast by default)"));
}

} // namespace
