// The rest of the hero controller: floor probes against triggers, footsteps, the floor colliders and
// handing control to the dog and back.
#include <gtest/gtest.h>

#include <map>

#include "hero/PlayerMove.h"
#include "hero/TuvoController.h"
#include "hero/pickupTuvo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "tests/hero/HeroScene.h"

using platform::testing::InputDriver;
using platform::testing::World;

namespace {

// Splices extra JSON objects into a scene by cutting the text at its last ']' and writing ", " and
// the extra in front of it. This relies on the last bracket closing the object list and on the
// list not being empty: "[A]}" with B becomes "[A, B]}". The extra may be several objects joined
// by commas.
std::string With(std::string scene, const std::string& extra) {
    const size_t end = scene.rfind(']');
    return scene.substr(0, end) + ", " + extra + scene.substr(end);
}

TEST(FloorProbes, ATriggerUnderTheFirstProbeDoesNotHideTheGroundUnderTheSecond) {
    struct Case {
        const char* triggerSize; // the trigger sits between the hero's centre and the ground
        bool grounded;
    };
    // The hero faces +x, so Check1 sits at x = 0 and Check2 at x = 0.3; the narrow trigger ends at 0.15.
    for (const Case c : {Case{"[1.2, 0.4, 2]", true}, Case{"[3, 0.4, 2]", false}}) {
        // Centred on -0.45, the 1.2 wide trigger spans -1.05 to 0.15 and covers the first probe
        // alone. The 3 wide one spans -1.95 to 1.05 and covers both, so no probe is left to find
        // the ground.
        World w(With(herotest::HeroScene(), std::string(R"({"name": "Mist", "position": [-0.45, 0.4, 0],
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": )") +
                                                c.triggerSize + "}]}"));
        w.Step(10);
        EXPECT_EQ(w.Get<PlayerMove>("Player").grounded, c.grounded) << c.triggerSize;
    }
}

TEST(SteepGround, CountsAsGroundButRefusesTheJumpAndPushesDownUnlessPushable) {
    struct Case {
        const char* tag;
        float angle;
        bool jumps;
    };
    // Keyed by the tag plus the angle as std::to_string prints it, with six decimals, so the
    // lookups after the loop have to spell "Untagged55.000000" in full.
    std::map<std::string, float> fallSpeed;
    for (const Case c :
         {Case{"Untagged", 20, true}, Case{"Untagged", 55, false}, Case{"Pushable", 55, false}}) {
        herotest::SceneOptions o;
        // The ramp's top under x = 0 lies at 5 + 0.5 / cos(angle), about 5.9 for 55 degrees, so
        // from 9 he drops onto it.
        o.heroY = 9;
        o.probeY = -0.9f; // low probes still reach a steep slope under the body's centre
        World w(With(herotest::HeroScene(o),
                     std::string(R"({"name": "Ramp", "tag": ")") + c.tag +
                         R"(", "position": [0, 5, 0], "rotation": [0, 0, )" + std::to_string(c.angle) +
                         R"(], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})"));
        InputDriver input(w);
        auto& move = w.Get<PlayerMove>("Player");
        // Stops at the first grounded step, so the speed is measured from the landing on. The cap
        // of 60 turns a missed ramp into a failed assertion instead of an endless loop.
        for (int i = 0; i < 60 && !move.grounded; ++i)
            w.Step();
        ASSERT_TRUE(move.grounded) << c.tag << " " << c.angle;
        EXPECT_NEAR(move.slope, c.angle, 2) << c.tag;
        const float vy0 = w.Get<platform::Rigidbody>("Player").velocity().y;
        w.Step(3);
        // Downward speed gained over three steps: going from -2 to -5 gives 3. It is taken before
        // the jump is pressed, so a jump cannot distort it.
        fallSpeed[c.tag + std::to_string(c.angle)] = vy0 - w.Get<platform::Rigidbody>("Player").velocity().y;
        input.Press("Jump");
        w.Step();
        input.Release("Jump");
        w.Step();
        // The jump is judged by its sound, because the slope is already changing his vertical
        // speed. The world is new for each case, so sounds from an earlier case cannot count here.
        int jumps = 0;
        for (const auto& e : w.Events("audio.oneshot"))
            if (e.data["path"] == "event:/Corvel/Corvel_Jump") ++jumps;
        EXPECT_EQ(jumps > 0, c.jumps) << c.tag << " " << c.angle;
    }
    // The slide force (35 per step) speeds the fall down the slope; a pushable slope gets none.
    EXPECT_GT(fallSpeed["Untagged55.000000"], fallSpeed["Pushable55.000000"] + 0.5f);
}

TEST(Footsteps, OneEveryPointFourSecondsWhileRunningAndNoneWhenStopped) {
    World w(herotest::HeroScene());
    InputDriver input(w);
    w.Step(5);
    input.HoldAxis("Horizontal", 1);
    // Counts over the world's whole event log, so the result is a running total and a silent
    // stretch shows as two equal totals.
    const auto count = [&] {
        int n = 0;
        for (const auto& e : w.Events("audio.oneshot"))
            if (e.data["path"] == "event:/Corvel/Corvel_Footstep") ++n;
        return n;
    };
    w.StepSeconds(2);
    const int running = count();
    // Two seconds at one footstep per 0.4 s make five, or six when one falls at both ends of the
    // span.
    EXPECT_GE(running, 5);
    EXPECT_LE(running, 6);
    input.HoldAxis("Horizontal", 0);
    w.Step(3); // "CanRun" goes false and the machine leaves "Run"
    // Taken after the machine has left "Run", so a footstep sounding during those last frames is
    // not held against the stop. The 1.5 s that follow would have room for at least three more.
    const int atStop = count();
    w.StepSeconds(1.5);
    EXPECT_EQ(count(), atStop);
}

TEST(FloorFriction, TheStillColliderOnlyWhileStandingWithoutInput) {
    World w(With(herotest::HeroScene(), R"({"name": "floorCollider"}, {"name": "floorColliderMoving"},
                 {"name": "Floors", "components": [{"type": "floorFriction"}]})"));
    InputDriver input(w);
    w.Step(5);
    // Both objects are checked at both stages, so leaving the two on together, or both off, fails
    // as well.
    EXPECT_TRUE(w.Object("floorCollider").activeSelf());
    EXPECT_FALSE(w.Object("floorColliderMoving").activeSelf());
    input.HoldAxis("Horizontal", 0.5f); // any input counts, even inside the dead band
    w.Step(2);
    EXPECT_FALSE(w.Object("floorCollider").activeSelf());
    EXPECT_TRUE(w.Object("floorColliderMoving").activeSelf());
}

TEST(FloorColliderFlag, ContactWithTheHeroLogsAndSetsTheOverrideFlagWhichTheExitClears) {
    std::string scene = herotest::HeroScene();
    const std::string ground = R"({"type": "BoxCollider", "size": [400, 1, 20]})";
    // Adds the script to the ground object by matching its box's JSON text exactly. If HeroScene
    // writes that box differently, find returns npos and replace throws std::out_of_range.
    scene.replace(scene.find(ground), ground.size(), ground + R"(, {"type": "floorCollider"})");
    World w(scene);
    w.Step(5);
    EXPECT_TRUE(w.Logged("IT WORKED"));
    EXPECT_TRUE(w.Get<PlayerMove>("Player").overrideGround);
    // Lifting him to 30 ends the contact, and two steps are too few for him to fall back, so the
    // flag read next is what the exit left.
    w.Object("Player").transform().SetPosition(Vector3(0, 30, 0));
    w.Step(2);
    EXPECT_FALSE(w.Get<PlayerMove>("Player").overrideGround);
}

TEST(PointerLock, WhileTheGunsPointersAreOffTheMotorIsNotDrivenAtAll) {
    World w(herotest::HeroScene());
    InputDriver input(w);
    w.Step(5);
    // Written before the axis is held, so there is no frame in which the input could reach an
    // unlocked motor.
    w.Write("SHOOT.GunControl.disablePointers", true);
    input.HoldAxis("Horizontal", 1);
    w.StepSeconds(0.5);
    EXPECT_NEAR(w.Object("Player").transform().position().x, 0, 0.01);
    // No braking either: a velocity given to him is kept (the ground is frictionless for him).
    w.Get<platform::Rigidbody>("Player").SetVelocity(Vector3(3, 0, 0));
    // The axis is still held at 1, so a driven motor would show here too, not only a braking one.
    w.Step(5);
    EXPECT_NEAR(w.Get<platform::Rigidbody>("Player").velocity().x, 3, 0.05);
}

TEST(SwitchHero, ControlGoesToTheDogAndBackWithTheTagsAndConstraints) {
    herotest::SceneOptions o;
    o.playerMoveExtra = R"(, "canSwitchHero": true)";
    World w(herotest::HeroScene(o));
    InputDriver input(w);
    w.Step(3);
    // Kept because the switch overwrites the hero's constraints, and taking control back must
    // restore exactly these.
    const int heroConstraints = w.Get<platform::Rigidbody>("Player").constraints;
    input.Press("SwitchHero");
    w.Step();
    // Released and stepped, so that the later press which hands control back is a new one.
    input.Release("SwitchHero");
    w.Step();
    EXPECT_TRUE(w.Get<PlayerMove>("Player").TuvoMode);
    // Addresses are compared, so the lookup must yield the dog object itself. The hero gives up
    // the "Player" tag at the same time, which keeps the lookup unambiguous.
    EXPECT_EQ(GameObject::FindWithTag("Player"), &w.Object("TUVO"));
    EXPECT_EQ(w.Object("Player").tag, "Tuvo");
    EXPECT_TRUE(w.Get<TuvoController>("TUVO").isHero);
    EXPECT_EQ(w.Get<platform::Rigidbody>("Player").constraints, 122);
    EXPECT_TRUE(w.Get<platform::CapsuleCollider>("TUVO").enabled());
    EXPECT_FALSE(w.Get<platform::BoxCollider>("Player/Push").enabled());
    // While the dog has control the hero's motor is not driven.
    input.HoldAxis("Horizontal", 1);
    w.StepSeconds(0.5);
    EXPECT_NEAR(w.Object("Player").transform().position().x, 0, 0.01);
    input.Press("SwitchHero");
    w.Step();
    EXPECT_FALSE(w.Get<PlayerMove>("Player").TuvoMode);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &w.Object("Player"));
    EXPECT_EQ(w.Get<platform::Rigidbody>("Player").constraints, heroConstraints);
    // The same value the hero had while the dog was in control: it goes to whichever of the two is
    // not being played.
    EXPECT_EQ(w.Get<platform::Rigidbody>("TUVO").constraints, 122);
    EXPECT_TRUE(w.Get<platform::BoxCollider>("Player/Push").enabled());
}

} // namespace
