// The dog under the player's control and left to itself: walking, the impulse jump and the free double
// jump on the device's input, the slide materials, the depth clamp, the falling and in-hand flags, the
// tag swap as other components see it, and the device's "Reset".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hero/PlayerMove.h"
#include "hero/TuvoController.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "hero/screenfaderInOut.h"
#include "hero/tuvoDistanceChanger.h"
#include "hero/tuvoGrab.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/DogScene.h"

using dogtest::Dog;

namespace {

// The dog on the ground beside the hero, under the player's control.
struct Controlled : Dog {
    explicit Controlled(const herotest::SceneOptions& o = dogtest::Near(), const std::string& extra = "")
        : Dog(o, extra) {
        Tap("SwitchHero");
        world.Step();
    }
    TuvoController& dogController() { return world.Get<TuvoController>("TUVO"); }
    // The largest upward speed of the dog over the next frames.
    float PeakSpeed(int frames) {
        float best = -1e9f;
        for (int i = 0; i < frames; ++i) {
            world.Step();
            best = std::max(best, dogBody().velocity().y);
        }
        return best;
    }
};

TEST(DogControl, TheDeviceWalksTheDogWhileTheHeroStands) {
    Controlled c;
    ASSERT_TRUE(c.dogController().isHero);
    const float heroX = c.At("Player").x;
    c.device.HoldAxis("Horizontal", -1);
    c.world.StepSeconds(1);
    EXPECT_LT(c.dog().position().x, -8);
    // Pushes of 70 per second against a braking of 7.6: the motor's speed of about 9.
    EXPECT_NEAR(c.dogBody().velocity().x, -9, 1.5);
    EXPECT_NEAR(c.At("Player").x, heroX, 0.01);
    EXPECT_TRUE(c.dogController().grounded);
    c.device.HoldAxis("Horizontal", 0);
    c.world.StepSeconds(1);
    EXPECT_NEAR(c.dogBody().velocity().x, 0, 0.05);
}

TEST(DogControl, TheJumpIsAnImpulseSoItsSpeedFollowsTheDogsMass) {
    float peak[2];
    const float masses[2] = {2, 4};
    for (int i = 0; i < 2; ++i) {
        Controlled c;
        c.dogBody().mass = masses[i];
        c.world.Step(2);
        c.Tap("Jump", true);
        peak[i] = c.PeakSpeed(5);
        // 13 / mass, less a step or two of gravity and of the controller's downward push.
        EXPECT_LT(peak[i], 13 / masses[i]) << masses[i];
        EXPECT_GT(peak[i], 13 / masses[i] - 2 * 0.02f * (9.81f + 10 / masses[i]) - 0.05f) << masses[i];
    }
    EXPECT_GT(peak[0], 1.9f * peak[1]);
}

TEST(DogControl, HoldingJumpDoesNothingAndTheDoubleJumpComesOncePerAirbornePhaseWithoutTheBag) {
    Controlled c(dogtest::Near(), "");
    c.dogController().jumpSound = "tuvo_jump";
    auto& machine = c.world.Get<platform::Animator>("TUVO");
    ASSERT_FALSE(c.bag().grabbed);
    c.device.Press("Jump");
    c.world.Step();
    EXPECT_EQ(c.ClipPlays("TUVO", "tuvo_jump"), 1);
    // Held through the climb and the landing: no second ground jump.
    c.world.StepSeconds(2);
    EXPECT_EQ(c.ClipPlays("TUVO", "tuvo_jump"), 1);
    EXPECT_TRUE(c.dogController().grounded);
    c.device.Release("Jump");
    c.world.Step();
    c.Tap("Jump", true);
    c.world.Step(6);
    ASSERT_FALSE(c.dogController().grounded);
    c.Tap("Jump", true);
    EXPECT_EQ(c.ClipPlays("TUVO", "tuvo_jump"), 3);
    EXPECT_FALSE(c.dogController().canDblJump);
    c.world.Step(2);
    c.Tap("Jump", true); // the double jump is used up
    EXPECT_EQ(c.ClipPlays("TUVO", "tuvo_jump"), 3);
    EXPECT_FALSE(machine.GetBool("DblJump2")); // the late pass clears it while no double jump is left
    c.world.StepSeconds(2);
    EXPECT_TRUE(c.dogController().canDblJump);
}

TEST(DogControl, GroundSteeperThanTheLimitCountsAsGroundButRefusesTheJump) {
    struct Case {
        float angle;
        bool jumps;
    };
    for (const Case k : {Case{20, true}, Case{55, false}}) {
        // A wide ramp above the ground, tilted about the play plane's depth axis.
        Controlled c(dogtest::Near(), R"({"name": "Ramp", "position": [-2, 5, 0], "rotation": [0, 0, )" +
                                          std::to_string(k.angle) + R"(],
            "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})");
        c.dogController().jumpSound = "tuvo_jump";
        // A low probe still reaches a steep slope under the dog's rounded bottom.
        c.world.Object("TUVO/FloorChecks/Check1").transform().SetLocalPosition(Vector3(0, -0.4f, 0));
        c.dog().SetPosition(Vector3(-2, 9, 0));
        c.world.Step(2);
        ASSERT_FALSE(c.dogController().grounded);
        for (int i = 0; i < 60 && !c.dogController().grounded; ++i)
            c.world.Step();
        ASSERT_TRUE(c.dogController().grounded) << k.angle;
        EXPECT_NEAR(c.dogController().slope, k.angle, 2) << k.angle;
        c.Tap("Jump", true);
        EXPECT_TRUE(c.dogController().grounded) << k.angle;
        EXPECT_EQ(c.ClipPlays("TUVO", "tuvo_jump"), k.jumps ? 1 : 0) << k.angle;
    }
}

TEST(DogControl, TheDogsOwnInputLockStopsItsJumps) {
    Controlled c;
    c.world.Get<playerStopper>("TUVO").disableInput = true;
    c.Tap("Jump", true);
    EXPECT_LT(c.PeakSpeed(5), 0.5f);
    c.world.Get<playerStopper>("TUVO").disableInput = false;
    c.Tap("Jump", true);
    EXPECT_GT(c.PeakSpeed(5), 5);
}

TEST(DogControl, SlideZonesMoveTheEnergyAndSwapTheDogsMaterial) {
    struct Case {
        const char* tag;
        const char* afterExit;
    };
    for (const Case k : {Case{"TuvoSlide", "DogGrip"}, Case{"TuvoSlideMountain", "Default (Instance)"}}) {
        herotest::SceneOptions o = dogtest::Near();
        o.dogExtra = R"(, "tuvoFriction": {"name": "DogGrip"}, "tuvoSlideFriction": {"name": "DogSlide"})";
        Controlled c(o, std::string(R"({"name": "Slide", "tag": ")") + k.tag + R"(", "position": [-8, 1, 0],
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 4, 4]}]})");
        c.device.HoldAxis("Horizontal", -1);
        while (c.dog().position().x > -8 && c.world.time() < 5)
            c.world.Step();
        EXPECT_EQ(c.world.Get<platform::CapsuleCollider>("TUVO").material.name, "DogSlide") << k.tag;
        EXPECT_EQ(c.world.Object("TUVO/Energy").transform().localPosition(), Vector3(0, -0.9f, -0.7f));
        c.world.StepSeconds(1);
        EXPECT_EQ(c.world.Get<platform::CapsuleCollider>("TUVO").material.name, k.afterExit) << k.tag;
    }
}

TEST(DogControl, TheSwapGivesTheTagPlayerToTheDogWhileTheNamePlayerStillFindsTheHero) {
    Controlled c(dogtest::Near(), R"({"name": "Reach", "position": [-8, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 4, 4]},
        {"type": "tuvoDistanceChanger", "newTuvoDistance": 12}]})");
    EXPECT_EQ(GameObject::FindWithTag("Player"), &c.world.Object("TUVO"));
    EXPECT_EQ(GameObject::Find("Player"), &c.world.Object("Player"));
    // The zone reacts to the tag: the controlled dog walking in changes the hero's reach, found by name.
    c.device.HoldAxis("Horizontal", -1);
    while (c.dog().position().x > -8 && c.world.time() < 5)
        c.world.Step();
    EXPECT_EQ(c.bag().grabdistance, 12);
    c.world.StepSeconds(1);
    EXPECT_EQ(c.bag().grabdistance, 3);
    // The hero's life controller is still the one on "Player": the blackout is his, and it puts the dog
    // into his bag without ending the dog's control.
    c.world.Get<platform::ScreenTexture>("BlackOut").color.a = 1;
    c.world.Step();
    EXPECT_TRUE(c.world.Get<lifeControl>("Player").noOneCanSee);
    EXPECT_TRUE(c.bag().grabbed);
    EXPECT_TRUE(c.dogController().isHero);
}

TEST(DogControl, DogButtonNearTheHeroPutsTheDogInTheBagAndTakesControlBack) {
    Controlled c;
    c.device.HoldAxis("Horizontal", -1);
    c.world.StepSeconds(0.5);
    c.device.HoldAxis("Horizontal", 0);
    c.world.Step();
    ASSERT_GT(Vector3::Distance(c.dog().position(), c.At("Player")), 3);
    c.Tap("Tuvodrop"); // out of reach: nothing
    EXPECT_FALSE(c.bag().grabbed);
    EXPECT_TRUE(c.world.Get<PlayerMove>("Player").TuvoMode);
    c.dog().SetPosition(c.At("Player") + Vector3(-1.5f, -0.5f, 0));
    c.world.Step();
    c.Tap("Tuvodrop");
    EXPECT_TRUE(c.bag().grabbed);
    EXPECT_FALSE(c.world.Get<PlayerMove>("Player").TuvoMode);
    EXPECT_FALSE(c.dogController().isHero);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &c.world.Object("Player"));
}

TEST(DogOnBack, FollowsTheOlderCarrierAndWithoutOneTheDogIsNotOnTheBack) {
    for (bool carrier : {false, true}) {
        for (bool controlled : {false, true}) {
            Dog d;
            if (carrier) {
                // The carrier's own frame is not run; only its flags are read.
                auto* older = d.world.Object("Player").AddComponent<tuvoGrab>();
                older->SetEnabled(false);
                older->grabbed = older->isInBag = true;
                d.world.Get<TuvoController>("TUVO").TuvoGrabber = older;
            }
            if (controlled) d.Tap("SwitchHero");
            d.world.Step(2);
            EXPECT_EQ(d.world.Get<platform::Animator>("TUVO").GetBool("onBack"), carrier)
                << carrier << controlled;
            EXPECT_TRUE(d.world.Logs(platform::LogLevel::Error).empty()) << carrier << controlled;
        }
    }
}

TEST(DogLeftAlone, TheDepthIsClampedUnlessIndoors) {
    struct Case {
        float z;
        bool indoors;
        float expected;
    };
    for (const Case k : {Case{-3, false, -2}, Case{1, false, 0.5f}, Case{0.2f, false, 0.2f},
                         Case{-3, true, -3}, Case{1, true, 1}}) {
        Dog d;
        d.world.Get<TuvoController>("TUVO").tuvoIsIndoors = k.indoors;
        d.dog().SetPosition(Vector3(-2, 0.5f, k.z));
        d.world.Step(2);
        EXPECT_NEAR(d.dog().position().z, k.expected, 1e-4) << k.z << " " << k.indoors;
    }
}

TEST(DogLeftAlone, FallingTurnsOnBelowMinusTenAndOffAboveMinusFive) {
    Dog d;
    auto& machine = d.world.Get<platform::Animator>("TUVO");
    d.dogBody().useGravity = false;
    d.dog().SetPosition(Vector3(-2, 300, 0));
    struct Step {
        float vy;
        bool falling;
    };
    for (const Step s :
         {Step{-12, true}, Step{-7, true}, Step{-4, false}, Step{-7, false}, Step{-10.5f, true}}) {
        d.dogBody().SetVelocity(Vector3(0, s.vy, 0));
        d.world.Step();
        EXPECT_EQ(machine.GetBool("Falling"), s.falling) << s.vy;
    }
}

TEST(DogLeftAlone, CloserThanOneTenthToTheHandItsColliderIsATrigger) {
    struct Case {
        float offset;
        bool inHand;
    };
    for (const Case k : {Case{0.05f, true}, Case{0.1f, false}, Case{0.5f, false}}) {
        Dog d;
        d.dogBody().constraints = platform::Freeze::All;
        d.world.Get<platform::Rigidbody>("Player").constraints = platform::Freeze::All;
        d.world.Step();
        d.dog().SetPosition(d.At("Player/TuvoPosHand") + Vector3(0, k.offset, 0));
        d.world.Step();
        EXPECT_EQ(d.world.Get<platform::CapsuleCollider>("TUVO").isTrigger, k.inHand) << k.offset;
        EXPECT_EQ(d.world.Get<platform::Animator>("TUVO").GetBool("InHand"), k.inHand) << k.offset;
    }
}

TEST(DogReset, TheDevicesResetAsksTheOlderFaderForAKillWhetherOrNotTheDogIsControlled) {
    for (bool controlled : {false, true}) {
        Dog d;
        if (controlled) d.Tap("SwitchHero");
        d.world.Step();
        ASSERT_EQ(d.world.Get<TuvoController>("TUVO").isHero, controlled);
        EXPECT_FALSE(d.world.Get<screenfaderInOut>("screenfadeInOut").killPlayer);
        d.Tap("Reset", true);
        EXPECT_TRUE(d.world.Get<screenfaderInOut>("screenfadeInOut").killPlayer) << controlled;
    }
}

} // namespace
