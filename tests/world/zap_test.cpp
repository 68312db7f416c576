// The dog's zap switches: the lift switch and its four patterns, sounds, lamps, reset and hurt hold; the
// simple and flap switches; the lift gear.
#include <gtest/gtest.h>

#include <cmath>

#include "hero/Health.h"
#include "hero/screenfaderInOut.h"
#include "platform/physics/Collider.h"
#include "tests/world/PlateScene.h"
#include "world/PowerSwitch.h"
#include "world/powerSwitchSimple.h"

using platetest::At;
using platetest::Level;
using platetest::Num;
using platform::testing::InputDriver;

namespace {

constexpr const char* kLiftStop = "event:/Environment/ENV_Lift_Stop";
constexpr const char* kLiftTravel = "event:/Environment/ENV_Lift_Start";

// The lift switch at x = 20 with its lamps, effects and gears as objects of their own (the switch
// detaches its children), and a lift slab at x = 30 resting on its start marker.
std::string LiftSwitch(const std::string& keys, float speed = 3, float travel = 6) {
    // Each entry begins with a comma because the lamps are appended behind the finished LiftStart
    // object. They become six top level objects, all at the same spot.
    std::string lamps;
    for (const char* n : {"Red", "Green", "Power", "Receiver", "GearL", "GearR"})
        lamps += std::string(R"(, {"name": "Sw)") + n + R"(", "position": [20, 3, 2]})";
    // The keys land right behind the last field of the PowerSwitch entry, so a value that is not
    // empty must bring its own leading comma.
    return R"({"name": "Switch", "position": [20, 1, 0], "components": [
        {"type": "AudioSource"},
        {"type": "PowerSwitch", "lift": "Lift", "liftstart": "LiftStart", "speed": )" +
           Num(speed) + R"(, "traveldistance": )" + Num(travel) +
           R"(, "redbutton": "SwRed", "greenbutton": "SwGreen", "powereffect": "SwPower",
         "powereffectreceiver": "SwReceiver", "gearLeft": "SwGearL", "gearRight": "SwGearR",
         "gearspeed": 90, "liftUp": "lift_up", "liftDown": "lift_down",
         "elevatorFriction": {"name": "grip", "dynamicFriction": 1},
         "elevatorNonFriction": {"name": "slip", "dynamicFriction": 0})" +
           keys + R"(}]},
      {"name": "Lift", "position": [30, 0.5, 0], "components": [{"type": "BoxCollider", "size": [3, 0.2, 3]}]},
      {"name": "LiftStart", "position": [30, 0.5, 0]})" +
           lamps;
}

// Adds the zap press and the lift's measurements to the level fixture. The numbers 0.5 and 30 in
// Rise and Away repeat the place of LiftStart in LiftSwitch and must change with it.
struct Zap : Level {
    // One press lasts one step. The release is set after that step, so no step has yet seen the
    // key up when this returns; a test that needs the release noticed has to step once more.
    void Zapped() {
        InputDriver touch(*w);
        touch.Press("Zap");
        w->Step();
        touch.Release("Zap");
    }
    PowerSwitch& sw() { return w->Get<PowerSwitch>("Switch"); }
    // Signed, so a lift below its start gives a negative value; the down lift test negates it.
    float Rise() { return Pos("Lift").y - 0.5f; }
    float Away() { return Vector3::Distance(Pos("Lift"), Vector3(30, 0.5f, 0)); }
    bool Shown(const std::string& n) { return w->Object(n).activeSelf(); }
};

TEST_F(Zap, OnlyTheDogWithinReachPowersTheSwitch) {
    struct Case {
        float dogAt; // distance from the switch along x
        bool heroNext;
        bool on;
    };
    // The reach is a strict limit: 3.9 powers the switch and 4 does not. In the third case the dog
    // is 20 away and the hero half a unit from the switch along x, which shows that the hero does
    // not count.
    for (const Case c : {Case{3.9f, false, true}, Case{4.f, false, false}, Case{20.f, true, false}}) {
        SCOPED_TRACE(c.dogAt);
        BuildWith(LiftSwitch(""));
        PutDog(20 - c.dogAt, 1);
        // Freezing the body keeps the dog at the exact distance chosen for the case; a drift of
        // 0.1 would turn 3.9 into 4 and change the outcome.
        w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
        if (c.heroNext) MoveHero(20.5f);
        w->Step();
        EXPECT_FALSE(Shown("SwGreen"));
        Zapped();
        EXPECT_EQ(sw().switchon, c.on);
        EXPECT_EQ(Shown("SwGreen"), c.on);
        EXPECT_EQ(Shown("SwRed"), !c.on);
        EXPECT_EQ(Shown("SwPower"), c.on);
        EXPECT_EQ(Shown("SwReceiver"), c.on);
    }
}

TEST_F(Zap, AnUpLiftRisesAFrameLateStopsPastItsTravelAndSinksBackWhenSwitchedOff) {
    BuildWith(LiftSwitch(""));
    PutDog(18, 1);
    w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    w->Step();
    Zapped();
    EXPECT_TRUE(sw().switchon);
    w->Step();
    EXPECT_FLOAT_EQ(Rise(), 0); // it waits for liftup
    EXPECT_EQ(Clips("Switch"), 0);
    w->Step();
    // A step is a thirtieth of a second, so speed 3 gives 0.1 per step.
    EXPECT_NEAR(Rise(), 3.f / 30, 1e-4);
    EXPECT_EQ(Clips("Switch"), 1);
    EXPECT_EQ(Starts(kLiftTravel), 0);
    const int travelStops = Stops(kLiftTravel);
    // The travel event starts once the lift is 2 from its start.
    while (Rise() <= 2)
        w->Step();
    // The loop ends on the step that carried the lift past 2; the switch gets one more step to act
    // on that height.
    w->Step();
    EXPECT_EQ(Starts(kLiftTravel), 1);
    const int stopsBefore = OneShots(kLiftStop);
    w->Step(90);
    EXPECT_GT(Rise(), 6);
    // The lift halts once it is found beyond 6, so it may be over by one step of 0.1 at most; the
    // 1e-4 allows for rounding.
    EXPECT_LT(Rise(), 6 + 3.f / 30 + 1e-4);
    // Exactly one more, although many resting steps follow: the stop sound must not repeat each
    // frame.
    EXPECT_EQ(OneShots(kLiftStop), stopsBefore + 1);
    EXPECT_EQ(Stops(kLiftTravel), travelStops + 1);
    // Off half way down: it sinks with the down clip and comes to rest within 0.5 of the start.
    Zapped();
    EXPECT_FALSE(sw().switchon);
    w->Step(90);
    EXPECT_LE(Rise(), 0.5f);
    // Sinking ends at the first position within 0.5, which with steps of 0.1 lies between 0.4 and
    // 0.5.
    EXPECT_GE(Rise(), 0.5f - 3.f / 30);
    EXPECT_EQ(OneShots(kLiftStop), stopsBefore + 2);
    const float rest = Rise();
    w->Step(10);
    EXPECT_FLOAT_EQ(Rise(), rest);
}

TEST_F(Zap, SidewaysAndBackAndForthLiftsMoveFromTheNextFrame) {
    BuildWith(LiftSwitch(R"(, "up": false, "sideways": true)"));
    PutDog(18, 1);
    w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    w->Step();
    Zapped();
    w->Step();
    // One step of 0.1 to the left right after switching on, where the up lift spent its first step
    // waiting.
    EXPECT_NEAR(Pos("Lift").x, 30 - 3.f / 30, 1e-4);
    w->Step(90);
    EXPECT_GT(Away(), 6);
    Zapped(); // off: back to within 1 of the start
    w->Step(90);
    EXPECT_LE(Away(), 1);

    BuildWith(LiftSwitch(R"(, "up": false, "pingpong": true)"));
    PutDog(18, 1);
    w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    w->Step();
    Zapped();
    w->Step();
    EXPECT_LT(Pos("Lift").x, 30); // at the start reachedend holds: it goes left
    // It turns back past its travel, then again near its start.
    float far = 0, nearAfterFar = 100;
    for (int i = 0; i < 300; ++i) {
        w->Step();
        far = std::max(far, Away());
        // Nearness counts only after the far turn. The lift starts at its marker, so counting from
        // the beginning would pass without any return.
        if (far > 6) nearAfterFar = std::min(nearAfterFar, Away());
    }
    EXPECT_GT(far, 6);
    EXPECT_LT(far, 6.2f);
    EXPECT_LT(nearAfterFar, 2);
    // Off, it stops where it is.
    Zapped();
    const Vector3 at = Pos("Lift");
    w->Step(10);
    EXPECT_EQ(Pos("Lift"), at);
}

TEST_F(Zap, ADownLiftRestsBelowItsStartAndComesUpWhileOn) {
    BuildWith(LiftSwitch(R"(, "up": false, "down": true)"));
    // No zap yet: this lift goes down by itself while the switch is off, and 90 steps are more
    // than the 60 or so that a travel of 6 takes.
    w->Step(90);
    EXPECT_GT(-Rise(), 6);
    EXPECT_LT(-Rise(), 6.2f);
    PutDog(18, 1);
    w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    w->Step();
    Zapped();
    w->Step(90);
    EXPECT_LE(Away(), 1);
}

// The return steps stop on the start marker, whatever the frame time: a step longer than the window
// would otherwise jump it and the lift would run on for good.
TEST_F(Zap, AFastLiftsReturnNeverPassesItsStart) {
    struct Case {
        std::string keys;
        Vector3 from;
    };
    // At speed 90 a step is 3 units. Unclipped, the first lift's height above its start would run
    // 4, 1, -2 and miss the 0.5 window; the sideways lift, 4.5 out, would go to 1.5 and then 1.5
    // past; the last, 7.5 out, would pass 4.5 and 1.5 and also end 1.5 past.
    for (const Case& c :
         {Case{"", Vector3(30, 4.5f, 0)}, Case{R"(, "up": false, "sideways": true)", Vector3(25.5f, 0.5f, 0)},
          Case{R"(, "up": false, "pingpong": true)", Vector3(22.5f, 0.5f, 0)}}) {
        SCOPED_TRACE(c.keys);
        BuildWith(LiftSwitch(c.keys, 90, 6));
        // The other two lifts return while their switch is off. A back and forth lift stands still
        // then, so it has to be switched on first.
        if (c.keys.find("pingpong") != std::string::npos) {
            PutDog(18, 1);
            w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
            w->Step();
            Zapped();
        }
        // With reachedend set, the back and forth lift would head left, away from its start;
        // cleared, it comes back right from the position set next.
        sw().reachedend = false;
        w->Object("Lift").transform().SetPosition(c.from);
        float right = 0, low = 100;
        for (int i = 0; i < 20; ++i) {
            w->Step();
            // The extremes over all steps are kept, because a later step could hide an overshoot.
            right = std::max(right, Pos("Lift").x);
            low = std::min(low, Pos("Lift").y);
        }
        EXPECT_LE(right, 30 + 1e-4f);
        EXPECT_GE(low, 0.5f - 1e-4f);
        // A back and forth lift turns near its start and leaves again, so where it is after 20
        // steps says nothing.
        if (c.keys.find("pingpong") == std::string::npos) {
            EXPECT_LE(Away(), 1);
        }
    }
}

TEST_F(Zap, ADeathSwitchesTheLiftOffAndPutsItBackAHurtHeroHoldsItAtItsStart) {
    BuildWith(LiftSwitch(""));
    PutDog(18, 1);
    w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    w->Step();
    Zapped();
    w->Step(40);
    ASSERT_GT(Rise(), 2);
    w->Get<Health>("Player").tuvoDrop = true;
    w->Step();
    EXPECT_FLOAT_EQ(Rise(), 0);
    // Holding the lift does not touch the switch, so clearing tuvoDrop is enough to make the lift
    // rise again without a new zap.
    EXPECT_TRUE(sw().switchon);
    w->Get<Health>("Player").tuvoDrop = false;
    w->Step(30);
    ASSERT_GT(Rise(), 2);
    StepThroughBlackout();
    EXPECT_FALSE(sw().switchon);
    EXPECT_TRUE(Shown("SwRed"));
    EXPECT_FALSE(Shown("SwGreen"));
    EXPECT_FALSE(Shown("SwPower"));
    EXPECT_LE(Rise(), 0.5f);
}

TEST_F(Zap, TheLiftFloorSlipsOnlyAtFullSteer) {
    BuildWith(LiftSwitch(""));
    auto& floor = w->Get<platform::Collider>("Lift");
    InputDriver touch(*w);
    struct Case {
        float h;
        const char* material;
    };
    // The order matters, as the scene is kept between cases. At 0.5 the material stays what it
    // was: grip after 0, slip after 1. Full steer either way brings slip, and 0 brings grip back.
    for (const Case c : {Case{0, "grip"}, Case{0.5f, "grip"}, Case{1, "slip"}, Case{0.5f, "slip"},
                         Case{-1, "slip"}, Case{0, "grip"}}) {
        touch.HoldAxis("Horizontal", c.h);
        w->Step();
        EXPECT_EQ(floor.material.name, c.material) << c.h;
    }
}

std::string Simple(const std::string& type) {
    const bool flap = type == "switchFlap";
    std::string s =
        R"({"name": "Simple", "position": [20, 1, 0], "components": [{"type": ")" + type + R"(", )";
    // The two types name their lamps differently; both are mapped to the same objects, L1 for red
    // and L2 for green, so one test can check either.
    s += flap ? R"("redButton": "L1", "greenButton": "L2", "electricity": "L3", "receiver": "L4")"
              : R"("redLight": "L1", "greenLight": "L2", "power": "L3", "receiverPower": "L4")";
    s += "}]}";
    for (int i = 1; i <= 4; ++i)
        s += R"(, {"name": "L)" + std::to_string(i) + R"("})";
    return s;
}

TEST_F(Zap, SimpleAndFlapSwitchesToggleWithTheDogWithinFiveAndGoOffInTheBlackout) {
    for (const char* type : {"powerSwitchSimple", "switchFlap"}) {
        SCOPED_TRACE(type);
        BuildWith(Simple(type));
        auto isOn = [&] {
            return std::string(type) == "switchFlap" ? w->Get<switchFlap>("Simple").isOn
                                                     : w->Get<powerSwitchSimple>("Simple").isOn;
        };
        PutDog(15, 1);
        w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
        w->Step();
        Zapped(); // exactly 5 away
        EXPECT_FALSE(isOn());
        PutDog(15.1f, 1);
        w->Step();
        Zapped();
        // The first step with the key up. The flap switch takes a new press only after it has
        // noticed a release, so without this step the next zap would not toggle it.
        w->Step();
        EXPECT_TRUE(isOn());
        EXPECT_TRUE(Shown("L2"));
        EXPECT_FALSE(Shown("L1"));
        Zapped();
        w->Step();
        EXPECT_FALSE(isOn());
        Zapped();
        w->Step();
        ASSERT_TRUE(isOn());
        StepThroughBlackout();
        EXPECT_FALSE(isOn());
        EXPECT_TRUE(Shown("L1"));
    }
}

TEST_F(Zap, AFlapSwitchHeldDownTurnsOnOnceAndOffOnlyAfterARelease) {
    BuildWith(Simple("switchFlap"));
    PutDog(18, 1);
    w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    w->Step();
    auto& flap = w->Get<switchFlap>("Simple");
    InputDriver touch(*w);
    touch.Press("Zap");
    w->Step();
    EXPECT_TRUE(flap.isOn);
    w->Step(5);
    EXPECT_TRUE(flap.isOn);
    EXPECT_FALSE(flap.canSwitch);
    touch.Release("Zap");
    w->Step();
    EXPECT_TRUE(flap.canSwitch);
    touch.Press("Zap");
    w->Step();
    EXPECT_FALSE(flap.isOn);
}

TEST_F(Zap, ALiftGearSpinsWhileItsLiftIsAwayAndKeepsSpinningJustBeyondTheTravel) {
    BuildWith(R"({"name": "Gear", "components": [{"type": "liftGears", "elevator": "El", "liftstart": "St",
                  "traveldistance": 5, "speed": 90}]}, {"name": "El", "position": [0, 20, 0]},
                 {"name": "St", "position": [0, 20, 0]})");
    auto& gear = w->Get<liftGears>("Gear");
    struct Case {
        float away;
        bool spin;
    };
    // The order matters because 5.5 appears twice. From rest the gear does not start there, but
    // once 3 has set it going it keeps turning at 5.5, beyond the travel of 5. At 0.9 it stops.
    for (const Case c :
         {Case{0.5f, false}, Case{5.5f, false}, Case{3, true}, Case{5.5f, true}, Case{0.9f, false}}) {
        w->Object("El").transform().SetPosition(Vector3(0, 20 + c.away, 0));
        const Quaternion before = w->Object("Gear").transform().rotation();
        w->Step();
        EXPECT_EQ(gear.spin, c.spin) << c.away;
        EXPECT_EQ(Quaternion::Angle(before, w->Object("Gear").transform().rotation()) > 1, c.spin) << c.away;
    }
}

} // namespace

namespace {

// The rock pipe's flap on its flap switch; the rock rests on a ledge far from the ground's end.
std::string PipeFlap() {
    return Simple("switchFlap") + R"(,
      {"name": "Flap", "components": [{"type": "pipeFlap", "mySwitch": "Simple", "flap": "FlapBoard", "rock": "Rock",
        "pipe": "RockPipe"}]},
      {"name": "FlapBoard", "position": [25, 5, 0]},
      {"name": "RockPipe", "position": [0, 60, 0], "components": [{"type": "instantiateBall"}]},
      {"name": "Rock", "position": [60, 0.5, 0], "components": [{"type": "Rigidbody", "constraints": 8},
        {"type": "SphereCollider", "radius": 0.4}]})";
}

TEST_F(Zap, WithTheFlapOpenTheRockComesBackTwiceThenStaysAndSwitchingOffBringsItBack) {
    BuildWith(PipeFlap());
    const Vector3 start = Pos("Rock");
    auto& flap = w->Get<pipeFlap>("Flap");
    // Replaces a real fall: the rock is put 40 below its start, and one step lets the flap answer.
    auto fall = [&] {
        Put("Rock", start + Vector3(0, -40, 0));
        w->Step();
    };
    fall();
    EXPECT_LT(Vector3::Distance(Pos("Rock"), start), 0.15f);
    EXPECT_EQ(flap.rockCount, 0); // shut: always back, never counted
    PutDog(18, 1);
    w->Object("TUVO").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    w->Step();
    Zapped();
    w->Step(20);
    // Open: the board has swung half round about the world's back axis.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), w->Object("FlapBoard").transform().rotation()), 180,
                1);
    fall();
    EXPECT_LT(Vector3::Distance(Pos("Rock"), start), 0.15f);
    fall();
    EXPECT_LT(Vector3::Distance(Pos("Rock"), start), 0.15f);
    EXPECT_EQ(flap.rockCount, 2);
    fall();
    EXPECT_LT(Pos("Rock").y, start.y - 30);
    Zapped();
    w->Step();
    EXPECT_LT(Vector3::Distance(Pos("Rock"), start), 0.15f);
    EXPECT_EQ(flap.rockCount, 0);
    EXPECT_LT(w->Get<platform::Rigidbody>("Rock").angularVelocity().magnitude(), 1e-3f);
}

} // namespace

namespace {

// The older lift switch: "Grab" with the dog's head within 4 sends its lift up by kinematic steps; the
// older fader's black screen (its signal set by hand, the fader itself idle) puts the lift back but leaves
// the switch as it was.
TEST_F(Zap, TheOlderSwitchLiftsOnGrabAndTheOlderResetOnlyPutsTheLiftBack) {
    BuildWith(R"({"name": "tuvo_head", "position": [18, 1, 0]},
      {"name": "OldSwitch", "position": [20, 1, 0], "components": [
        {"type": "Switch", "lift": "OldLift", "liftstart": "OldStart", "speed": 3, "traveldistance": 5}]},
      {"name": "OldLift", "position": [30, 0.5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [3, 0.2, 3]}]},
      {"name": "OldStart", "position": [30, 0.5, 0]})");
    auto& sw = w->Get<Switch>("OldSwitch");
    auto& fader = w->Get<screenfaderInOut>("screenfadeInOut");
    fader.SetEnabled(false);
    InputDriver device(*w, InputDriver::Source::Device);
    device.KeyDown("g");
    w->Step();
    device.KeyUp("g");
    EXPECT_TRUE(sw.switchon);
    EXPECT_TRUE(sw.liftup);
    w->Step(90);
    EXPECT_GT(Pos("OldLift").y - 0.5f, 5);
    fader.isblack = true;
    w->Step(2);
    fader.isblack = false;
    // Black is over again here: with liftup cleared the lift stays down, although switchon is
    // still true.
    w->Step();
    EXPECT_LT(Pos("OldLift").y - 0.5f, 0.1f);
    EXPECT_FALSE(sw.liftup);
    EXPECT_TRUE(sw.switchon);
}

} // namespace
