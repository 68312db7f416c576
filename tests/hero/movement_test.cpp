// The hero on his motor: top speed, the stick's dead band, the jump chain and the double jump, driven
// through the real frame loop, physics and the on-screen controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hero/CharacterMotor.h"
#include "hero/PlayerMove.h"
#include "hero/pickupTuvo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "tests/hero/HeroScene.h"

using platform::Rigidbody;
using platform::testing::InputDriver;
using platform::testing::World;

namespace {

struct Hero {
    explicit Hero(const herotest::SceneOptions& o = {}) : world(herotest::HeroScene(o)), input(world) {}
    World world;
    InputDriver input;
    PlayerMove& move() { return world.Get<PlayerMove>("Player"); }
    Rigidbody& body() { return world.Get<Rigidbody>("Player"); }
    Vector3 position() { return world.Object("Player").transform().position(); }
    // Frames until the hero stands on the ground (at most two seconds).
    void Land() {
        for (int i = 0; i < 60 && !move().grounded; ++i)
            world.Step();
        ASSERT_TRUE(move().grounded);
    }
    int Sounds(const std::string& path) {
        int n = 0;
        for (const auto& e : world.Events("audio.oneshot"))
            if (e.data["path"] == path) ++n;
        return n;
    }
};

TEST(CharacterMotorSetUp, FreezesTheBodyInThePlayPlaneAndMakesTheDefaultMaterialFrictionless) {
    World w(R"({"objects": [
        {"name": "Plain", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "CharacterMotor"}]},
        {"name": "Own", "components": [{"type": "Rigidbody"},
            {"type": "BoxCollider", "material": {"name": "Ice", "dynamicFriction": 0.05}},
            {"type": "CharacterMotor"}]}]})");
    const auto& plain = w.Get<Rigidbody>("Plain");
    EXPECT_EQ(plain.constraints, 120);
    EXPECT_EQ(plain.interpolation, 1);
    const auto& m = w.Get<platform::BoxCollider>("Plain").material;
    EXPECT_EQ(m.name, "Frictionless");
    EXPECT_EQ(m.dynamicFriction, 0);
    EXPECT_EQ(m.staticFriction, 0);
    EXPECT_EQ(m.frictionCombine, platform::CombineMode::Multiply);
    EXPECT_EQ(m.bounceCombine, platform::CombineMode::Multiply);
    EXPECT_EQ(w.Get<platform::BoxCollider>("Own").material.name, "Ice");
}

// A body floating without gravity, pushed from a test behaviour inside the physics step.
class MotorProbe : public Behaviour {
public:
    Vector3 destination;
    float stopDistance = 0.7f;
    Vector3 lookPoint;
    bool look = false;
    bool brake = false;
    bool reached = false;
    void OnStep() override {
        auto& motor = *gameObject().GetComponent<CharacterMotor>();
        reached = motor.MoveTo(destination, 70, stopDistance, true);
        if (look) motor.RotateToDirection(lookPoint, 3.5f, true);
        if (brake) motor.ManageSpeed(7.6f, 9, true);
    }
};
PLATFORM_REGISTER(MotorProbe, platform::Behaviour, FIELDS(destination, stopDistance, lookPoint, look, brake))

std::string Floating(const std::string& probe) {
    return R"({"objects": [{"name": "Body", "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}, {"type": "CharacterMotor"},
        {"type": "MotorProbe", )" +
           probe + "}]}]}";
}

TEST(CharacterMotor, PushesOnlyBeyondTheStopDistanceAndTheVelocityChangeLandsAtTheNextStep) {
    struct Case {
        const char* probe;
        bool pushed;
        float distance;
    };
    const Case cases[] = {
        {R"("destination": [0.7, 0, 0])", false, 0.7f},                // exactly at the stop distance
        {R"("destination": [0.71, 0, 0])", true, 0.71f},               // just beyond: the full push
        {R"("destination": [40, 0, 0])", true, 40},                    // far: the same push
        {R"("destination": [0, 30, 0])", false, 0},                    // straight above, y ignored
        {R"("destination": [0, 0, 0], "stopDistance": -1)", false, 0}, // on the spot: no NaN
    };
    for (const Case& c : cases) {
        World w(Floating(c.probe));
        w.Step();
        const Vector3 v = w.Get<Rigidbody>("Body").velocity();
        const auto& motor = w.Get<CharacterMotor>("Body");
        EXPECT_NEAR(motor.DistanceToTarget, c.distance, 1e-4) << c.probe;
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.probe;
        // One frame of 1/30 s holds one or two 0.02 s steps; each queued push is 70 x 0.02 = 1.4, and
        // the push of the last step is still queued.
        if (c.pushed)
            EXPECT_TRUE(std::fabs(v.x - 1.4f) < 1e-3 || std::fabs(v.x - 2.8f) < 1e-3)
                << c.probe << " " << v.x;
        else
            EXPECT_EQ(v.magnitude(), 0) << c.probe;
    }
}

TEST(CharacterMotor, AZeroLookVectorKeepsTheRotation) {
    World w(Floating(R"("destination": [0, 0, 0], "look": true, "lookPoint": [0, 5, 0])"));
    const Quaternion before = w.Object("Body").transform().rotation();
    w.Step(3);
    const Quaternion after = w.Object("Body").transform().rotation();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.w));
    EXPECT_NEAR(Quaternion::Angle(before, after), 0, 1e-3);
}

// Push 70 and brake 7.6 aim at 9.2; once the speed passes 9 the doubled brake pulls it back, so over a
// second it peaks at about 9 and never runs away.
void ExpectHeldAtAboutNine(World& w, Rigidbody& body) {
    float lo = 100, hi = -100;
    for (int i = 0; i < 30; ++i) {
        w.Step();
        lo = std::min(lo, body.velocity().x);
        hi = std::max(hi, body.velocity().x);
    }
    EXPECT_GT(hi, 8.9f);
    EXPECT_LT(hi, 9.25f);
    EXPECT_GT(lo, 7.5f);
}

TEST(CharacterMotor, SteadyPushAndBrakeHoldTheSpeedAtAboutNine) {
    World w(Floating(R"("destination": [100000, 0, 0], "brake": true)"));
    w.StepSeconds(2);
    ExpectHeldAtAboutNine(w, w.Get<Rigidbody>("Body"));
}

TEST(PlayerMoveRun, FullStickRunsToAboutNineAndHoldsIt) {
    Hero hero;
    hero.Land();
    hero.input.HoldAxis("Horizontal", 1);
    hero.world.StepSeconds(2);
    ExpectHeldAtAboutNine(hero.world, hero.body());
    EXPECT_GT(hero.position().x, 15);
    EXPECT_TRUE(hero.move().grounded);
    // He turned to face his way (+x) and stayed upright.
    const Vector3 fwd = hero.world.Object("Player").transform().forward();
    EXPECT_GT(fwd.x, 0.99f);
}

TEST(PlayerMoveRun, AStickDeflectionOfPointSevenOrLessDoesNotMoveHim) {
    struct Case {
        float h;
        bool moves;
    };
    for (const Case c :
         {Case{0.7f, false}, Case{0.5f, false}, Case{-0.7f, false}, Case{0.71f, true}, Case{-0.71f, true}}) {
        Hero hero;
        hero.Land();
        const float x0 = hero.position().x;
        hero.input.HoldAxis("Horizontal", c.h);
        hero.world.StepSeconds(1);
        const float moved = hero.position().x - x0;
        if (c.moves)
            EXPECT_GT(std::fabs(moved), 3) << c.h;
        else
            EXPECT_LT(std::fabs(moved), 0.01f) << c.h;
    }
}

TEST(PlayerMoveRun, TheLockBrakesOnTheGroundAndKeepsTheLastDirection) {
    Hero hero;
    hero.Land();
    hero.input.HoldAxis("Horizontal", 1);
    hero.world.StepSeconds(1);
    hero.world.Write("Player.playerStopper.disableInput", true);
    hero.input.HoldAxis("Horizontal", -1);
    hero.world.StepSeconds(0.5);
    EXPECT_EQ(hero.body().drag, 99);
    EXPECT_GT(hero.move().direction.x, 0.99f);
    EXPECT_TRUE(hero.world.Get<platform::Animator>("Player").GetBool("Disable"));
    EXPECT_LT(std::fabs(hero.body().velocity().x), 0.5f);
}

TEST(PlayerMoveFlight, TheDebugFlightLiftsHimWithVerticalAndBacksTheCameraOff) {
    herotest::SceneOptions o;
    o.playerMoveExtra = R"(, "canFly": true)";
    Hero hero(o);
    hero.world.Step();
    EXPECT_EQ(hero.move().accel, 8000);
    EXPECT_TRUE(hero.move().grounded);
    EXPECT_EQ(hero.world.Read("mainCamera.SmoothCameraFollow.followdistance"),
              platform::Json::parse("[0.0, 0.0, 800.0]"));
    const float y0 = hero.position().y;
    hero.input.HoldAxis("Vertical", 1);
    hero.world.StepSeconds(1);
    EXPECT_GT(hero.position().y, y0 + 5); // 50 up against gravity alone
}

TEST(PlayerMoveFlight, WithoutTheGameCameraTheMissingReferenceEndsOnlyTheHerosFrameCall) {
    herotest::SceneOptions o;
    o.playerMoveExtra = R"(, "canFly": true)";
    platform::Json scene = platform::Json::parse(herotest::HeroScene(o));
    auto& objects = scene["objects"];
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const platform::Json& ob) { return ob["name"] == "mainCamera"; }),
                  objects.end());
    for (auto& ob : objects)
        if (ob["name"] == "Player")
            for (auto& c : ob["components"])
                if (c["type"] == "lifeControl") c.erase("myCamera");
    World world(scene.dump());
    world.Step(3);
    // Each frame the flight step stops where it reaches for the camera; the rest of the frame goes on.
    const auto errors = world.Logs(platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    for (const auto& e : errors)
        EXPECT_EQ(e.message,
                  "The GameObject reference is missing or has been destroyed (in Player.PlayerMove, update)");
    EXPECT_EQ(world.Get<PlayerMove>("Player").accel, 8000);
    EXPECT_EQ(world.frame(), 3);
    EXPECT_NEAR(world.Object("Player").transform().position().y, 1, 0.1); // physics went on under him
}

struct JumpTest : ::testing::Test {
    // Presses "Jump" for one frame and releases it.
    static void Tap(Hero& hero) {
        hero.input.Press("Jump");
        hero.world.Step();
        hero.input.Release("Jump");
        hero.world.Step();
    }
    static void WaitUntilAirborneAndBack(Hero& hero) {
        for (int i = 0; i < 10 && hero.move().grounded; ++i)
            hero.world.Step();
        ASSERT_FALSE(hero.move().grounded);
        hero.Land();
    }
};

TEST_F(JumpTest, QuickJumpsAfterLandingClimbTheChainAndALateOneStartsAgain) {
    herotest::SceneOptions o;
    o.playerMoveExtra =
        R"(, "jumpForce": [0, 10, 0], "secondJumpForce": [0, 12, 0], "thirdJumpForce": [0, 14, 0])";
    Hero hero(o);
    hero.Land();
    hero.world.StepSeconds(0.5);
    std::vector<int> chain;
    std::vector<float> apex;
    for (int jump = 0; jump < 4; ++jump) {
        const float ground = hero.position().y;
        Tap(hero);
        chain.push_back(hero.move().onJump);
        float top = ground;
        // Down and no longer rising (a body at rest reads a rounding speed, either side of 0).
        for (int i = 0; i < 60 && !(hero.move().grounded && hero.body().velocity().y < 1e-3f); ++i) {
            hero.world.Step();
            top = std::max(top, hero.position().y);
        }
        ASSERT_TRUE(hero.move().grounded);
        apex.push_back(top - ground);
    }
    EXPECT_EQ(chain, (std::vector<int>{0, 1, 2, 2}));
    // First, second, then third force for every later jump: apexes near v^2 / 2g with g = 9.81 + 36.
    EXPECT_NEAR(apex[0], 100 / (2 * 45.81), 0.2);
    EXPECT_NEAR(apex[1], 144 / (2 * 45.81), 0.2);
    EXPECT_NEAR(apex[2], 196 / (2 * 45.81), 0.2);
    EXPECT_NEAR(apex[3], apex[2], 0.05);
    hero.world.StepSeconds(0.5);
    Tap(hero);
    EXPECT_EQ(hero.move().onJump, 0);
    EXPECT_EQ(hero.Sounds("event:/Corvel/Corvel_Jump"), 5);
}

TEST_F(JumpTest, TheJumpReplacesTheVerticalVelocity) {
    Hero hero;
    hero.Land();
    hero.input.Press("Jump");
    hero.world.Step();
    // Set to 13 in the step, then gravity and the extra downward force act for one or two steps.
    const float vy = hero.body().velocity().y;
    EXPECT_GT(vy, 13 - 2 * 0.02f * 46 - 0.01f);
    EXPECT_LT(vy, 13.f);
}

TEST_F(JumpTest, HoldingJumpThroughALandingDoesNotJumpAgain) {
    Hero hero;
    hero.Land();
    hero.input.Press("Jump");
    hero.world.Step();
    WaitUntilAirborneAndBack(hero);
    hero.world.StepSeconds(0.5);
    EXPECT_TRUE(hero.move().grounded);
    EXPECT_EQ(hero.Sounds("event:/Corvel/Corvel_Jump"), 1);
    hero.input.Release("Jump");
    hero.world.Step();
    Tap(hero);
    EXPECT_EQ(hero.Sounds("event:/Corvel/Corvel_Jump"), 2);
}

TEST_F(JumpTest, TheDoubleJumpNeedsTheDogInTheBagAndComesOncePerAirbornePhase) {
    for (bool withDog : {false, true}) {
        herotest::SceneOptions o;
        o.grabbed = withDog;
        Hero hero(o);
        hero.Land();
        Tap(hero);
        hero.world.Step(3); // rising
        const float before = hero.body().velocity().y;
        Tap(hero);
        const float after = hero.body().velocity().y;
        Tap(hero); // a third press in the same airborne phase
        const int doubles = hero.Sounds("event:/Corvel/Corvel_Double_Jump");
        if (withDog) {
            EXPECT_GT(after, before) << "the double jump sets the vertical velocity to 13 again";
            EXPECT_EQ(doubles, 1);
            EXPECT_TRUE(hero.move().no_hand_pointing);
        } else {
            EXPECT_LT(after, before);
            EXPECT_EQ(doubles, 0);
        }
        hero.Land();
        EXPECT_EQ(hero.Sounds("event:/Corvel/Corvel_Land"), 1) << withDog;
        EXPECT_TRUE(hero.move().canDblJump);
    }
}

TEST_F(JumpTest, WithoutTheDogAPressInTheAirUsesUpTheButtonUntilReleased) {
    Hero hero;
    hero.Land();
    Tap(hero);
    hero.world.Step(3);
    hero.input.Press("Jump"); // held from the air through the landing
    hero.Land();
    hero.world.StepSeconds(0.3);
    EXPECT_TRUE(hero.move().grounded);
    EXPECT_EQ(hero.Sounds("event:/Corvel/Corvel_Jump"), 1);
}

TEST_F(JumpTest, WalkingOffALedgeWithTheDogStillAllowsOneDoubleJump) {
    herotest::SceneOptions o;
    o.grabbed = true;
    Hero hero(o);
    hero.Land();
    // Off the right end of the ground (x = 200).
    hero.world.Object("Player").transform().SetPosition(Vector3(199, 1, 0));
    hero.input.HoldAxis("Horizontal", 1);
    for (int i = 0; i < 60 && hero.move().grounded; ++i)
        hero.world.Step();
    hero.world.Step(5);
    ASSERT_FALSE(hero.move().grounded);
    Tap(hero);
    EXPECT_EQ(hero.Sounds("event:/Corvel/Corvel_Double_Jump"), 1);
    EXPECT_GT(hero.body().velocity().y, 10);
}

} // namespace
