// The puzzle sheep on the hero's test level, with the dog in the bag so the gun can levitate it: its frame
// rules in their order, the levitation and stand-up, fire and water, shot, impaled, the ledge wolf's bite,
// the world reset and the camera probe's stopper.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "creatures/sheepSFXStopper.h"
#include "creatures/sheepShenanigans.h"
#include "creatures/wolfHit.h"
#include "hero/GrabPickups.h"
#include "hero/PickupScript.h"
#include "hero/lifeControl.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/creatures/SheepScene.h"
#include "tests/hero/DogScene.h"

namespace {

using platform::PlaybackState;
using sheeptest::Num;

// The pose constants are local positions of the SheepBody child, in the same space that root()
// reads, so they hold wherever the sheep itself stands in the level.
const Vector3 kDeadPose(0.317f, -0.68f, -0.006f);
const Vector3 kSwimPose(-0.008f, 0.1f, 0);
const Vector3 kShotInWaterPose(-0.008f, 0.06f, 0);
const Vector3 kRestPose(0, 0.1f, 0); // SheepBody's place in the test sheep
// Must equal the time that one world.Step() advances: the expected easing fractions, light values
// and rotation factors below are worked out from it, so a different step length would shift them
// all.
constexpr float kFrame = 1.f / 30;
constexpr const char* kAchievement = "placeholder-mobile-ach-sheep-remember";

herotest::SceneOptions InBag() {
    herotest::SceneOptions o;
    o.haveTuvo = true;
    o.grabbed = true;
    return o;
}

// A trigger volume with a tag (or a name that matters) and optional components.
std::string Volume(const std::string& name, const std::string& tag, float x, float y, const std::string& size,
                   const std::string& components = "") {
    // The arguments are pasted into JSON unescaped. The size is the text of an array such as "[2,
    // 1, 2]", and the components text must begin with its own comma because it follows the
    // BoxCollider entry directly.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": 2, "position": [)" + Num(x) +
           ", " + Num(y) + R"(, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": )" +
           size + "}" + components + "]}";
}

// A fire pit at x = 30, 3 up, that a sheep dropped from above falls through; a pond at x = 40.
const std::string kPitAndPond =
    Volume("Pit", "firePit", 30, 3, "[2, 1, 2]") + "," + Volume("Pond", "Water", 40, 1, "[4, 2, 2]");

// The hero and dog scene with one or more sheep added, plus shorthands to read and drive them. The
// extra text is a comma-separated list of JSON objects without outer brackets. The helpers look
// objects up by name and default to "SwimSheep", so a scene whose sheep has another name must pass
// it each time.
struct Flock : dogtest::Dog {
    explicit Flock(const std::string& extra) : Dog(InBag(), extra) {}
    sheepShenanigans& sheep(const std::string& n = "SwimSheep") { return world.Get<sheepShenanigans>(n); }
    platform::Animator& anim(const std::string& n = "SwimSheep") {
        return world.Get<platform::Animator>(n + "/SheepBody");
    }
    platform::Rigidbody& body(const std::string& n = "SwimSheep") {
        return world.Get<platform::Rigidbody>(n);
    }
    PickupScript& pickup(const std::string& n = "SwimSheep") { return world.Get<PickupScript>(n); }
    GrabPickups& grab() { return world.Get<GrabPickups>("grabBox"); }
    Vector3 root(const std::string& n = "SwimSheep") {
        return world.Object(n + "/SheepBody").transform().localPosition();
    }
    bool Bool(const char* p) { return anim().GetBool(p); }
    static bool Playing(const platform::EventInstance& i) {
        return i.playbackState() == PlaybackState::Playing;
    }
    // Matches by instance id rather than by event path, so two instances that play the same event
    // are counted apart. The count covers what the world has logged so far, not just the latest
    // step; a test that wants a difference takes a baseline first.
    int Starts(const platform::EventInstance& i) const {
        int n = 0;
        for (const auto& e : world.Events("audio.start"))
            n += e.data["id"] == i.id();
        return n;
    }
    // Counts just the stops that asked for a fade-out. An immediate stop of the same instance
    // leaves the number unchanged.
    int FadedStops(const platform::EventInstance& i) const {
        int n = 0;
        for (const auto& e : world.Events("audio.stop"))
            n += e.data["id"] == i.id() && e.data["fadeOut"] == true;
        return n;
    }
    // Counts requests, not distinct unlocks: asking for the same achievement in five frames gives
    // 5.
    int Unlocks() const {
        int n = 0;
        for (const auto& e : world.Events("services.facade"))
            n += e.data["id"] == kAchievement;
        return n;
    }
    // True needs all three emitters on at once; a false result means that at least one of them is
    // off.
    bool Emitting(const std::string& n = "SwimSheep") {
        return world.Get<platform::ParticleEmitter>(n + "/InnerCore").emit &&
               world.Get<platform::ParticleEmitter>(n + "/OuterCore").emit &&
               world.Get<platform::ParticleEmitter>(n + "/Smoke").emit;
    }
    // The velocity is cleared along with the move, otherwise a sheep caught in mid-fall would
    // carry its speed to the new place and could leave a volume before the test looks at it.
    void Put(const std::string& n, float x, float y) {
        world.Object(n).transform().SetPosition(Vector3(x, y, 0));
        world.Get<platform::Rigidbody>(n).SetVelocity(Vector3::zero());
    }
    // The gun's aim on the sheep and a grab press: the levitation takes it within the next frames.
    void Levitate(const std::string& n = "SwimSheep") {
        world.Object("liftPos").transform().SetPosition(At(n));
        // One frame passes between moving the aim and pressing, so the press acts on a world that
        // has already run with the new position.
        world.Step();
        grab().pressGrab();
        // Waits at most 60 frames, which is 2 s at kFrame, for the pickup to report itself taken,
        // and leaves the loop in the first frame that it does.
        for (int i = 0; i < 60 && !pickup(n).pickedup; ++i)
            world.Step();
        // A failed ASSERT in a helper returns from the helper alone. The calling test goes on,
        // with the failure recorded.
        ASSERT_TRUE(pickup(n).pickedup);
    }
    void Release(const std::string& n = "SwimSheep") {
        // The energy goes off first and the grab is turned off last, once the pickup has reported
        // itself let go, which may take up to 10 frames.
        grab().setShootEnergy(false);
        for (int i = 0; i < 10 && pickup(n).pickedup; ++i)
            world.Step();
        ASSERT_FALSE(pickup(n).pickedup);
        grab().turnOffGrab(false);
    }
    // Darkens the overlay at once: the next frame is a blackout frame.
    void Darken() {
        world.Get<platform::ScreenTexture>("BlackOut").color.a = 1;
        world.Step();
        ASSERT_TRUE(world.Get<lifeControl>("Player").noOneCanSee);
    }
    void BlackoutToTheEnd() {
        Darken();
        // Steps until the hero's blackout flag clears, for 90 frames (3 s) at most. Reaching the
        // limit is not reported here, so callers check the state that they expect afterwards.
        for (int i = 0; i < 90 && world.Get<lifeControl>("Player").noOneCanSee; ++i)
            world.Step();
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

Vector3 Eased(const Vector3& from, const Vector3& to, float k) {
    // One frame of easing at rate k. With k = 4 the share is 4/30, so a step from kRestPose to
    // kDeadPose moves x from 0 to 0.0423 and y from 0.1 to -0.004. The min keeps a large k from
    // overshooting: at k = 30 or more the result is the target itself.
    return from + (to - from) * std::min(1.f, k * kFrame);
}

// A sheep resting on the ground at x = 30, with flags and children.
std::string RestingSheep(const std::string& flags = "", const std::string& children = "") {
    sheeptest::Options o;
    o.x = 30;
    // Flags and children are JSON fragments that begin with a comma, because they are appended to
    // entries already in the sheep's object.
    o.flags = flags;
    o.children = children;
    return sheeptest::Sheep(o);
}

// Each case sets state by hand, lets two frames pass and reads what is left. Where two rules write
// the same field in a frame, the later one wins, so the value found shows the order in which they
// ran. Reordering the sheep's frame rules is therefore what these cases catch.
TEST(Sheep, LaterFrameRulesOverrideWhatEarlierOnesWrote) {
    struct Case {
        const char* name;
        std::string flags;
        std::function<void(Flock&)> setup; // then two frames: the animator's state shows in the second
        std::function<void(Flock&)> check;
    };
    const std::vector<Case> cases = {
        {"a standing sheep keeps only its depth frozen", R"(, "springBack": true)",
         [](Flock& f) { f.sheep().standUp = true; },
         [](Flock& f) {
             // Compared as a whole mask, so a rotation or a sideways freeze left over from another
             // rule would fail as well.
             EXPECT_EQ(f.body().constraints, platform::Freeze::PositionZ);
             EXPECT_EQ(f.body().mass, 50);
             EXPECT_TRUE(f.Bool("Idle"));
         }},
        {"turning in water overrides the standing sheep's freezes", R"(, "springBack": true)",
         [](Flock& f) {
             f.sheep().standUp = true;
             f.sheep().turnRight = true;
         },
         [](Flock& f) {
             EXPECT_EQ(f.body().constraints, platform::Freeze::Rotation | platform::Freeze::PositionZ);
             // The mass of 50 comes from the standing rule. Finding it next to the turning rule's
             // freezes shows that both rules ran and that just the constraints were overwritten.
             EXPECT_EQ(f.body().mass, 50);
         }},
        {"being eaten freezes every axis and takes the capsule away", "",
         [](Flock& f) { f.anim().SetBool("fishEat", true); },
         [](Flock& f) {
             EXPECT_EQ(f.body().constraints, platform::Freeze::All);
             EXPECT_FALSE(f.world.Get<platform::CapsuleCollider>("SwimSheep").enabled());
             EXPECT_FALSE(f.sheep().isSwimming);
         }},
        {"turning in water loosens the eaten sheep's position freezes", "",
         [](Flock& f) {
             f.anim().SetBool("fishEat", true);
             f.sheep().turnRight = true;
         },
         [](Flock& f) {
             // The eaten state writes Freeze::All and the turning rule then replaces the whole
             // mask, so x and y are free again although the sheep is still being eaten.
             EXPECT_EQ(f.body().constraints, platform::Freeze::Rotation | platform::Freeze::PositionZ);
         }},
        {"the shot sets the death pose at once over the easing", "",
         [](Flock& f) { f.anim().SetBool("DieShot", true); },
         [](Flock& f) {
             // The tight tolerance separates a set pose from an eased one: two eased frames from
             // rest would bring x to about 0.079, not 0.317.
             ExpectNear(f.root(), kDeadPose, 1e-5f);
             EXPECT_TRUE(f.sheep().sheepDead);
             EXPECT_FALSE(Flock::Playing(f.sheep().SheepBaa));
         }},
        {"shot in water, the set death pose is nudged toward the water pose", "",
         [](Flock& f) {
             // The second frame sets the death pose afresh and then eases once toward the water
             // pose, so steps do not add up over frames. The expected root is one step from
             // kDeadPose: x 0.2737 and y -0.5813.
             f.sheep().inWater = true;
             f.anim().SetBool("DieShot", true);
         },
         [](Flock& f) { ExpectNear(f.root(), Eased(kDeadPose, kShotInWaterPose, 4)); }},
        {"the shot ends the swim", "",
         [](Flock& f) {
             f.sheep().isSwimming = true;
             f.anim().SetBool("DieShot", true);
         },
         [](Flock& f) {
             EXPECT_FALSE(f.sheep().isSwimming);
             EXPECT_TRUE(f.sheep().sheepDead);
             // Without inWater there is no nudge toward the water pose, and the death pose stays
             // exact even though the sheep was swimming when shot.
             ExpectNear(f.root(), kDeadPose, 1e-5f);
         }},
        {"a swimming sheep eases to the swim pose, not back to rest", "",
         [](Flock& f) { f.sheep().isSwimming = true; },
         [](Flock& f) { ExpectNear(f.root(), Eased(Eased(kRestPose, kSwimPose, 4), kSwimPose, 4)); }},
        {"impaled, the sheep is dead and lies in the death pose", "",
         [](Flock& f) { f.sheep().sheepImpaled = true; },
         [](Flock& f) {
             EXPECT_TRUE(f.sheep().sheepDead);
             EXPECT_TRUE(f.Bool("SpikesDie"));
             // One eased step is expected after two frames, because the state that selects this
             // pose shows in the second of them.
             ExpectNear(f.root(), Eased(kRestPose, kDeadPose, 4));
         }},
        {"burning, the emitters are on and the death is due", "", [](Flock& f) { f.sheep().onFire = true; },
         [](Flock& f) {
             EXPECT_TRUE(f.Emitting());
             EXPECT_FALSE(f.sheep().canOnFireDie);
             // Two burning frames leave a single countdown: the cleared canOnFireDie latch keeps
             // the second frame from starting another.
             EXPECT_EQ(f.sheep().RunningCount("fireDieSequence"), 1);
         }},
        {"a fire sheep's igniting collider is on only while it burns on the ground",
         R"(, "fireSheep": true, "fireCollider": "SwimSheep/Igniter")",
         [](Flock& f) { f.sheep().onFire = true; },
         [](Flock& f) {
             // The scene creates this collider disabled, so finding it enabled proves that the
             // sheep's fire rule switched it on.
             EXPECT_TRUE(f.world.Get<platform::CapsuleCollider>("SwimSheep/Igniter").enabled());
         }},
        {"eaten, the eaten sound replaces the swim's and a fish sheep's in-water collider and splash come on",
         R"(, "isFishSheep": true, "inwaterCollider": "SwimSheep/InWater", "splash": "SwimSheep/Splash")",
         [](Flock& f) {
             // Started by hand because this sheep is not in water; otherwise the check that the
             // swim sound ends would have nothing to stop.
             f.sheep().SheepSwimStart.Start();
             f.anim().SetBool("fishEat", true);
         },
         [](Flock& f) {
             auto& s = f.sheep();
             EXPECT_TRUE(Flock::Playing(s.SheepEatenFish));
             EXPECT_FALSE(Flock::Playing(s.SheepSwimStart));
             EXPECT_FALSE(s.canPlayEatFish);
             EXPECT_TRUE(f.world.Get<platform::CapsuleCollider>("SwimSheep/InWater").enabled());
             EXPECT_TRUE(f.world.Get<platform::ParticleSystem>("SwimSheep/Splash").emissionEnabled);
             // Out of that state the eaten sound stops and the in-water collider goes off again.
             f.anim().SetBool("fishEat", false);
             f.world.Step(2);
             EXPECT_FALSE(Flock::Playing(s.SheepEatenFish));
             EXPECT_TRUE(s.canPlayEatFish);
             EXPECT_FALSE(f.world.Get<platform::CapsuleCollider>("SwimSheep/InWater").enabled());
             // Still one start after four frames: canPlayEatFish held the sound back while the
             // state lasted, and re-arming the latch on the way out does not play it again.
             EXPECT_EQ(f.Starts(s.SheepEatenFish), 1);
         }},
        {"the bite flag is read only on the wolf-sheep", R"(, "wolfCollider": "Bite")",
         [](Flock& f) { f.world.Get<wolfHit>("Bite").killSheep = true; },
         [](Flock& f) {
             EXPECT_FALSE(f.Bool("DieWolf"));
             EXPECT_EQ(f.Unlocks(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene of each case holds the three children and the Bite object, so the paths named
        // in the flags find their targets. Flock is local to the loop body, which ends one engine
        // before the next case builds its own.
        Flock f(RestingSheep(c.flags, R"(, {"name": "Igniter", "components": [
                    {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.5, "height": 1, "enabled": false}]},
                  {"name": "InWater", "components": [
                    {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.5, "height": 1}]},
                  {"name": "Splash", "components": [{"type": "ParticleSystem"}]})") +
                R"(, {"name": "Bite", "position": [200, 50, 0], "components": [{"type": "wolfHit"}]})");
        // Ten frames let the sheep settle on the ground, so that the two frames after the setup
        // show the effect of the setup alone.
        f.world.Step(10);
        c.setup(f);
        f.world.Step(2);
        c.check(f);
    }
}

TEST(Sheep, LevitationSwapsTheBleatForTheLevitationSoundsAndBack) {
    Flock f(sheeptest::Sheep(5));
    f.world.Step(5);
    auto& s = f.sheep();
    EXPECT_TRUE(Flock::Playing(s.SheepBaa));
    EXPECT_FALSE(f.Bool("Levitate"));
    f.Levitate();
    // Levitate returns as soon as the pickup is taken; this further frame lets the sheep's own
    // rules answer with the parameter and the sounds.
    f.world.Step();
    EXPECT_TRUE(f.Bool("Levitate"));
    EXPECT_FALSE(Flock::Playing(s.SheepBaa));
    EXPECT_TRUE(Flock::Playing(s.SheepLevitate));
    EXPECT_TRUE(Flock::Playing(s.SheepStopBaa));
    EXPECT_FALSE(s.canPlayLevitateSound);
    // Started once for the whole levitation.
    f.world.StepSeconds(1);
    EXPECT_EQ(f.Starts(s.SheepLevitate), 1);
    f.Release();
    f.world.Step();
    EXPECT_FALSE(f.Bool("Levitate"));
    EXPECT_FALSE(Flock::Playing(s.SheepLevitate));
    EXPECT_EQ(f.FadedStops(s.SheepLevitate), 1);
    EXPECT_TRUE(Flock::Playing(s.SheepBaa));
    EXPECT_TRUE(s.canPlayLevitateSound);
}

TEST(Sheep, ADeadSheepLevitatesSilentlyAndASwimmingOneEndsItsSwimSound) {
    {
        Flock f(sheeptest::Sheep(5));
        f.world.Step(5);
        // Setting sheepImpaled is enough: the next frame's rules turn it into sheepDead, which is
        // why a step follows before the count is taken.
        f.sheep().sheepImpaled = true; // dead
        f.world.Step();
        // The bleat already started once while the sheep was alive, so the test compares with this
        // baseline instead of zero. An equal count after the release means that the bleat was not
        // started again.
        const int baa = f.Starts(f.sheep().SheepBaa);
        f.Levitate();
        f.world.Step();
        EXPECT_FALSE(Flock::Playing(f.sheep().SheepBaa));
        EXPECT_EQ(f.Starts(f.sheep().SheepLevitate), 0);
        EXPECT_EQ(f.Starts(f.sheep().SheepStopBaa), 0);
        f.Release();
        f.world.Step();
        EXPECT_EQ(f.Starts(f.sheep().SheepBaa), baa);
    }
    {
        // The pond spans x 3 to 7 and y -0.5 to 1.5 around the sheep's start, so the sheep is in
        // the water from the first frames without being moved.
        Flock f(sheeptest::Sheep(5) + "," + Volume("Pond", "Water", 5, 0.5f, "[4, 2, 2]"));
        f.world.Step(5);
        auto& s = f.sheep();
        ASSERT_TRUE(s.isSwimming);
        EXPECT_TRUE(Flock::Playing(s.SheepSwimStart));
        EXPECT_TRUE(f.Bool("Swim"));
        EXPECT_FALSE(s.canPlaySwim);
        f.Levitate();
        f.world.Step();
        EXPECT_FALSE(s.isSwimming);
        EXPECT_FALSE(Flock::Playing(s.SheepSwimStart));
        EXPECT_TRUE(Flock::Playing(s.SheepSwimStop));
        // The two latches swap when the swim ends: the start sound may play at the next swim, and
        // the stop sound cannot repeat until then.
        EXPECT_TRUE(s.canPlaySwim);
        EXPECT_FALSE(s.canStopSwim);
    }
}

TEST(Sheep, ReleasedItStandsUpTwoSecondsLaterUnlessLevitatedAgainFirst) {
    sheeptest::Options o;
    o.x = 5;
    o.flags = R"(, "springBack": true)";
    Flock f(sheeptest::Sheep(o));
    f.Levitate();
    f.world.Step(3);
    // The mass tells the two states apart: 2 while levitated and until the stand-up, 50 once
    // standing.
    EXPECT_EQ(f.body().mass, 2);
    EXPECT_FALSE(f.Bool("Idle"));
    f.world.Object("liftPos").transform().SetPosition(Vector3(5, 4, 0));
    f.world.StepSeconds(1);
    f.Release();
    f.world.Step(); // the first frame after the release starts the stand-up
    ASSERT_EQ(f.sheep().RunningCount("sheepStandupSequence"), 1);
    // Taken in the frame in which the countdown begins, so the two seconds below are measured from
    // the sequence's own start and not from the moment the gun let go.
    const double released = f.world.time();
    // Tilted by hand, so the stand-up has an angle to ease away.
    f.world.Object("SwimSheep").transform().SetRotation(Quaternion::Euler(0, 0, 40));
    // Checks on both sides of the deadline: nothing has changed at 1.9 s, then the loop below goes
    // on frame by frame to the first frame at or past 2 s.
    f.world.StepSeconds(1.9);
    EXPECT_FALSE(f.sheep().standUp);
    EXPECT_EQ(f.body().mass, 2);
    while (f.world.time() < released + 2)
        f.world.Step();
    EXPECT_TRUE(f.sheep().standUp);
    // Measured before the next step, since standUp has just been set and the standing rule takes
    // effect in the following frame.
    const float before =
        Quaternion::Angle(f.world.Object("SwimSheep").transform().rotation(), f.sheep().sheepRot);
    f.world.Step();
    EXPECT_TRUE(f.Bool("Idle"));
    EXPECT_EQ(f.body().mass, 50);
    EXPECT_EQ(f.body().constraints, platform::Freeze::PositionZ);
    // Eased back toward its start rotation by 6 x frame time of the way.
    const float after =
        Quaternion::Angle(f.world.Object("SwimSheep").transform().rotation(), f.sheep().sheepRot);
    // The factor is 1 - 6/30 = 0.8: a tilt of 40 degrees would be 32 after this frame, with a
    // tolerance of 1.2.
    EXPECT_NEAR(after, before * (1 - 6 * kFrame), before * 0.03f);

    // Levitated again, the stand-up ends in the levitation's first frame.
    f.Levitate();
    f.world.Step();
    EXPECT_FALSE(f.sheep().standUp);
    EXPECT_FALSE(f.Bool("Idle"));
    EXPECT_EQ(f.body().mass, 2);
    // The latch is armed again, so the next release can start a new countdown.
    EXPECT_TRUE(f.sheep().canStandUp);
}

TEST(Sheep, ABurningSheepDiesFourSecondsAfterThePitUnlessWaterPutsItOut) {
    // Both runs share the fall and the ignition. The first lets the countdown run out; the second
    // moves the sheep to the pond about a second before the end.
    for (const bool toWater : {false, true}) {
        SCOPED_TRACE(toWater);
        sheeptest::Options o;
        o.x = 30;
        o.y = 6;
        Flock f(sheeptest::Sheep(o) + "," + kPitAndPond);
        auto& s = f.sheep();
        // The sheep starts at y = 6 and the pit spans y 2.5 to 3.5, so it catches fire in passing.
        // The loop stops in that very frame, which makes the time taken next the start of the
        // countdown.
        for (int i = 0; i < 60 && !s.onFire; ++i)
            f.world.Step();
        ASSERT_TRUE(s.onFire);
        const double lit = f.world.time();
        EXPECT_TRUE(f.Bool("Fire"));
        EXPECT_TRUE(Flock::Playing(s.SheepOnFire));
        EXPECT_TRUE(s.canStopFireSound);
        EXPECT_EQ(s.RunningCount("fireDieSequence"), 1);
        f.world.Step();
        EXPECT_TRUE(f.Emitting());
        if (!toWater) {
            // With the single step above this comes to about 3.88 s after ignition, just short of
            // the four seconds.
            f.world.StepSeconds(3.85);
            EXPECT_FALSE(f.Bool("FireDie"));
            EXPECT_FALSE(s.sheepDead);
            while (f.world.time() < lit + 4)
                f.world.Step();
            EXPECT_TRUE(f.Bool("FireDie"));
            EXPECT_TRUE(s.sheepDead);
            EXPECT_TRUE(s.onFire); // a dead sheep goes on burning
            continue;
        }
        f.world.StepSeconds(3);
        f.Put("SwimSheep", 40, 0.5f);
        for (int i = 0; i < 5 && !s.isSwimming; ++i)
            f.world.Step();
        ASSERT_TRUE(s.isSwimming);
        // The countdown is cancelled as soon as the swim begins, before the fire itself is out;
        // onFire is checked two frames later.
        EXPECT_EQ(s.RunningCount("fireDieSequence"), 0);
        EXPECT_TRUE(f.Bool("Swim"));
        EXPECT_FALSE(f.Bool("Fire"));
        EXPECT_TRUE(Flock::Playing(s.SheepSwimStart));
        f.world.Step(2);
        // The first stay puts the fire out with the fire-stop sound; the swim's own start plays it too.
        EXPECT_FALSE(s.onFire);
        EXPECT_TRUE(s.inWater);
        EXPECT_TRUE(s.turnRight);
        EXPECT_FALSE(Flock::Playing(s.SheepOnFire));
        EXPECT_EQ(f.Starts(s.SheepOffFire), 2);
        // The two sounds share an event path but are separate instances, and Starts compares ids,
        // so plays of SheepSwimStop are not part of the 2 above.
        EXPECT_EQ(s.SheepOffFire.path(), s.SheepSwimStop.path());
        f.world.Step();
        EXPECT_FALSE(f.Emitting());
        // More than 6 s have now passed since ignition, so a countdown that had survived the water
        // would have killed the sheep by this check.
        f.world.StepSeconds(3);
        EXPECT_FALSE(s.sheepDead);
        EXPECT_FALSE(f.Bool("FireDie"));
        // Turned about in the water, toward 180 degrees about the vertical.
        EXPECT_LT(Quaternion::Angle(f.world.Object("SwimSheep").transform().rotation(),
                                    Quaternion::Euler(0, 180, 0)),
                  5);
        // Out of the water it keeps its swim pose.
        f.Put("SwimSheep", 50, 0.5f);
        f.world.Step(3);
        EXPECT_FALSE(s.inWater);
        EXPECT_FALSE(s.turnRight);
        EXPECT_FALSE(f.Bool("Swim"));
        EXPECT_TRUE(s.isSwimming);
        EXPECT_EQ(f.body().constraints, platform::Freeze::PositionZ);
    }
}

TEST(Sheep, ADeadSheepInAFirePitPlaysTheDeadSheepsFireAndStillBurns) {
    sheeptest::Options o;
    o.x = 30;
    o.y = 6;
    Flock f(sheeptest::Sheep(o) + "," + kPitAndPond);
    auto& s = f.sheep();
    // Set before the fall, so the sheep is already dead when it reaches the pit and the fire's
    // sound is chosen for a dead one.
    s.sheepImpaled = true;
    for (int i = 0; i < 60 && !s.onFire; ++i)
        f.world.Step();
    ASSERT_TRUE(s.onFire);
    EXPECT_TRUE(Flock::Playing(s.SheepOnFireDead));
    // Asks for starts rather than for playing, which also rules out that the living sheep's sound
    // began and was replaced.
    EXPECT_EQ(f.Starts(s.SheepOnFire), 0);
    EXPECT_FALSE(s.canStopFireSound);
    EXPECT_TRUE(f.Bool("Fire"));
}

TEST(Sheep, ABulletShootsItDead) {
    Flock f(RestingSheep() + "," + Volume("Bullet", "Gun", 60, 5, "[0.4, 0.4, 0.4]"));
    f.world.Step(5);
    auto& s = f.sheep();
    // The bullet is a plain trigger volume tagged "Gun", parked at x = 60 until now. Moving it
    // onto the sheep is what makes the hit.
    f.world.Object("Bullet").transform().SetPosition(Vector3(30, 0.5f, 0));
    f.world.Step();
    EXPECT_TRUE(f.Bool("DieShot"));
    EXPECT_FALSE(Flock::Playing(s.SheepBaa));
    EXPECT_TRUE(Flock::Playing(s.SheepStopBaa));
    // The parameter is set in the frame of the hit; the animator's state, and with it the death
    // flag and pose, is checked two frames later.
    f.world.Step(2);
    EXPECT_EQ(f.anim().currentStateName(0), "DieShot");
    EXPECT_TRUE(s.sheepDead);
    ExpectNear(f.root(), kDeadPose, 1e-5f);
}

TEST(Sheep, TheSpikeBedImpalesIt) {
    Flock f(RestingSheep() + R"(, {"name": "Bed", "position": [30, 3, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]}, {"type": "boxSpike"}]})");
    f.world.Step(3);
    // The bed spans y 2.5 to 3.5, above the resting sheep, so nothing is impaled until the sheep
    // is put inside it.
    f.Put("SwimSheep", 30, 3);
    f.world.Step(2);
    auto& s = f.sheep();
    EXPECT_TRUE(s.sheepImpaled);
    EXPECT_TRUE(s.sheepDead);
    EXPECT_TRUE(f.Bool("SpikesDie"));
    // The impaled state lasts until the blackout: the reset clears both flags and the animator
    // parameter, and they stay clear once the picture is back.
    f.BlackoutToTheEnd();
    EXPECT_FALSE(s.sheepImpaled);
    EXPECT_FALSE(s.sheepDead);
    EXPECT_FALSE(f.Bool("SpikesDie"));
}

TEST(Sheep, WhileTheWolfHoldsTheWolfSheepItIsAskedForTheAchievementInEveryFrame) {
    sheeptest::Options o;
    o.name = "WolfSheep";
    o.x = 30;
    o.flags = R"(, "isWolfSheep": true, "wolfCollider": "Bite")";
    Flock f(sheeptest::Sheep(o) +
            R"(, {"name": "Bite", "position": [200, 50, 0], "components": [{"type": "wolfHit"}]})");
    f.world.Step(3);
    auto& bite = f.world.Get<wolfHit>("Bite");
    EXPECT_FALSE(f.anim("WolfSheep").GetBool("DieWolf"));
    bite.killSheep = true;
    f.world.Step(5);
    EXPECT_TRUE(f.anim("WolfSheep").GetBool("DieWolf"));
    // No latch here: five held frames make five requests. The count below stays at 5 after the
    // bite flag is cleared, so the requests end with the hold.
    EXPECT_EQ(f.Unlocks(), 5);
    bite.killSheep = false;
    f.world.Step();
    EXPECT_FALSE(f.anim("WolfSheep").GetBool("DieWolf"));
    f.world.Step(3);
    EXPECT_EQ(f.Unlocks(), 5);
}

TEST(Sheep, EnteringTheBiteVolumeStopsTheBleatAndTheLevitationSound) {
    // The volume has no special tag and no script, so its name is what the sheep recognises. It
    // waits at y = 60, out of reach of the levitated sheep.
    Flock f(sheeptest::Sheep(5) + "," + Volume("wolfHit", "Untagged", 5, 60, "[3, 3, 3]"));
    f.world.Step(3);
    auto& s = f.sheep();
    f.Levitate();
    f.world.Step();
    ASSERT_TRUE(Flock::Playing(s.SheepLevitate));
    // The levitation has already stopped the bleat, so it is started again by hand to give the
    // volume something to stop.
    s.SheepBaa.Start();
    const int stopBaa = f.Starts(s.SheepStopBaa);
    f.world.Object("wolfHit").transform().SetPosition(f.At("SwimSheep"));
    f.world.Step(2);
    EXPECT_FALSE(Flock::Playing(s.SheepBaa));
    EXPECT_FALSE(Flock::Playing(s.SheepLevitate));
    // The baseline leaves out the play made by the levitation. Two frames inside the volume add
    // one start, so the sound belongs to entering and not to staying.
    EXPECT_EQ(f.Starts(s.SheepStopBaa), stopBaa + 1);
}

TEST(Sheep, TheWorldResetRevivesTheSheepAndLeavesAPlainSheepsFireBurning) {
    // The generic restorer of the sheep kind shares the object; the sheep's own tag wins.
    sheeptest::Options o;
    o.x = 30;
    o.flags = R"(, "fireSheep": true, "fireCollider": "SwimSheep/Igniter")";
    o.components = R"(, {"type": "reset", "sheep": true, "defaultobject": false})";
    o.children = R"(, {"name": "Igniter", "components": [
                    {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.5, "height": 1}]})";
    Flock f(sheeptest::Sheep(o));
    f.world.Step(3);
    auto& s = f.sheep();
    auto& go = f.world.Object("SwimSheep");
    // From here to the step the test spoils what the reset should restore, and sets the fire and
    // water flags that it should leave alone.
    go.tag = "Untagged";
    s.sheepImpaled = true;
    s.onFire = true;
    s.inWater = true;
    s.isSwimming = true;
    f.anim().SetBool("DieShot", true);
    f.anim().SetBool("Swim", true);
    f.world.Get<platform::CapsuleCollider>("SwimSheep").SetEnabled(false);
    f.world.Step(2);
    s.SheepSwimStart.Start();
    f.Darken();
    // The moment of the blackout frame, in which the fire-death countdown starts anew; the two
    // checks at the end are measured from it.
    const double dark = f.world.time();
    EXPECT_EQ(go.tag, "Pickup");
    EXPECT_TRUE(f.Bool("Reset"));
    for (const char* p : {"SpikesDie", "FireDie", "Swim", "DieShot"})
        EXPECT_FALSE(f.Bool(p)) << p;
    EXPECT_FALSE(s.sheepImpaled);
    EXPECT_FALSE(s.sheepDead);
    EXPECT_FALSE(s.isSwimming);
    EXPECT_TRUE(f.world.Get<platform::CapsuleCollider>("SwimSheep").enabled());
    EXPECT_FALSE(Flock::Playing(s.SheepSwimStart));
    // Left as they were: the plain sheep's fire (its emitters back on by the later fire rule), water flags.
    EXPECT_TRUE(s.onFire);
    EXPECT_TRUE(f.Emitting());
    EXPECT_TRUE(s.inWater);
    while (f.world.Get<lifeControl>("Player").noOneCanSee)
        f.world.Step();
    EXPECT_FALSE(f.Bool("Reset"));
    f.world.StepSeconds(0.3); // past the restorer's freeze sequence
    EXPECT_EQ(go.tag, "Pickup");
    // Its fire-death latch was re-armed in the blackout: it dies again 4 s after the blackout began.
    f.world.StepSeconds(dark + 3.8 - f.world.time());
    EXPECT_FALSE(s.sheepDead);
    f.world.StepSeconds(dark + 4.1 - f.world.time());
    EXPECT_TRUE(s.sheepDead);
    EXPECT_TRUE(f.Bool("FireDie"));
}

TEST(Sheep, TheWorldResetPutsACaveSheepsFireAndLightsOut) {
    sheeptest::Options o;
    o.x = 30;
    o.y = 6;
    o.flags =
        R"(, "caveSheep": true, "lightOne": "SwimSheep/L1", "lightTwo": "SwimSheep/L2", "lightSource": "SwimSheep/L3")";
    o.children = R"(, {"name": "L1", "components": [{"type": "Light", "intensity": 0}]},
                      {"name": "L2", "components": [{"type": "Light", "intensity": 0}]},
                      {"name": "L3", "components": [{"type": "Light", "intensity": 0}]})";
    Flock f(sheeptest::Sheep(o) + "," + kPitAndPond);
    auto& s = f.sheep();
    for (int i = 0; i < 60 && !s.onFire; ++i)
        f.world.Step();
    ASSERT_TRUE(s.onFire); // lit in this frame's physics step, eased once in its frame rules
    auto& light = f.world.Get<platform::Light>("SwimSheep/L1");
    // The light eases from 0 toward 8 at rate 5, a sixth of the remaining way per frame: 1.3333
    // after the first frame, then 1.3333 + 6.6667 / 6 = 2.4444 after the second.
    EXPECT_NEAR(light.intensity, 8 * 5 * kFrame, 1e-4);
    f.world.Step();
    EXPECT_NEAR(light.intensity, 8 * 5 * kFrame + (8 - 8 * 5 * kFrame) * 5 * kFrame, 1e-4);
    f.Darken();
    EXPECT_FALSE(s.onFire);
    EXPECT_FALSE(s.canStopFireSound);
    EXPECT_FALSE(Flock::Playing(s.SheepOnFire));
    EXPECT_TRUE(Flock::Playing(s.SheepOffFire));
    // Exactly zero after one blackout frame: the reset sets the light and does not ease it. Unlike
    // the plain sheep above, this one also loses its fire.
    EXPECT_EQ(light.intensity, 0);
    EXPECT_FALSE(f.Emitting());
    EXPECT_EQ(f.world.Get<platform::Light>("SwimSheep/L3").intensity, 0);
}

TEST(Sheep, TheCameraProbeFadesAllNineSoundsOutAndTheBleatComesBackAfterTheNextLevitation) {
    Flock f(sheeptest::Sheep(5) + "," +
            Volume("Stopper", "Untagged", 20, 5, "[2, 10, 4]",
                   R"(, {"type": "sheepSFXStopper", "sheepScript": "SwimSheep"})") +
            R"(, {"name": "CameraProbe", "tag": "PlayerCamera", "position": [40, 5, 0], "components": [
                {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]})");
    f.world.Step(3);
    auto& s = f.sheep();
    std::vector<platform::EventInstance*> all = {&s.SheepOnFireDead, &s.SheepBaa,      &s.SheepStopBaa,
                                                 &s.SheepLevitate,   &s.SheepOnFire,   &s.SheepOffFire,
                                                 &s.SheepSwimStart,  &s.SheepSwimStop, &s.SheepEatenFish};
    // Each instance is started by hand, whatever state the sheep is in, so that all nine have
    // something to fade when the probe enters.
    for (auto* i : all)
        i->Start();
    // The stopper spans x 19 to 21 and the probe has waited at x = 40, so this move is its first
    // contact.
    f.world.Object("CameraProbe").transform().SetPosition(Vector3(20, 5, 0));
    f.world.Step();
    for (auto* i : all) {
        EXPECT_EQ(f.FadedStops(*i), 1) << i->path();
        EXPECT_NE(i->playbackState(), PlaybackState::Playing) << i->path();
    }
    f.world.StepSeconds(3);
    // Three seconds without a bleat show that the sheep's frame rules do not restart it by
    // themselves; the release from a levitation does, as checked at the end.
    EXPECT_FALSE(Flock::Playing(s.SheepBaa));
    f.Levitate();
    f.world.Step();
    EXPECT_FALSE(Flock::Playing(s.SheepBaa));
    f.Release();
    f.world.Step();
    EXPECT_TRUE(Flock::Playing(s.SheepBaa));
}

} // namespace
