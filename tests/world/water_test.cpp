// Water: the volume lifts bodies toward its surface with a push that fades in its top 0.4, slows them with
// its drag (kept after they leave), splashes and tells the fish whether the hero is in it; the float that
// rises to its mark until the hero shoots; the crate that bobs between two markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "hero/PlayerMove.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/hero/HazardScene.h"
#include "world/BuoyantLift.h"
#include "world/WaterInteract.h"
#include "world/crateBob.h"
#include "world/waterUnloader.h"

namespace {

using platform::Rigidbody;

std::string Num(float v) {
    return platform::Json(v).dump();
}

// A pool at x = 20: its volume reaches from the ground to a surface at y = 4.
std::string Pool(const std::string& keys = "", const std::string& pose = "[20, 2, 0]",
                 const std::string& size = "[6, 4, 4]") {
    return R"({"name": "Pool", "position": )" + pose + R"(, "components": [
        {"type": "BoxCollider", "size": )" +
           size + R"(}, {"type": "AudioSource"},
        {"type": "WaterInteract")" +
           keys + R"(}]})";
}

std::string Box(const std::string& name, float x, float y, float mass = 1, float size = 0.8f,
                const std::string& extra = "", const std::string& tag = "Untagged") {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + Num(x) + ", " + Num(y) +
           R"(, 0], "components": [{"type": "Rigidbody", "mass": )" + Num(mass) + R"(, "constraints": 120)" +
           extra + R"(}, {"type": "BoxCollider", "size": [)" + Num(size) + ", " + Num(size) + ", " +
           Num(size) + "]}]}";
}

class Water : public hazardtest::Level {
protected:
    WaterInteract& pool() { return w->Get<WaterInteract>("Pool"); }
    Rigidbody& body(const std::string& name) { return w->Get<Rigidbody>(name); }
    void Put(const std::string& name, float x, float y) {
        w->Object(name).transform().SetPosition(Vector3(x, y, 0));
        body(name).SetVelocity(Vector3::zero());
    }
};

TEST_F(Water, AnEmptyVolumeIsTaggedWaterAndMadeATrigger) {
    Build(R"({"name": "Pool", "position": [20, 2, 0], "components": [
        {"type": "BoxCollider", "size": [6, 4, 4]}, {"type": "WaterInteract"}]})");
    EXPECT_EQ(w->Object("Pool").tag, "Water");
    EXPECT_TRUE(w->Get<platform::BoxCollider>("Pool").isTrigger);
}

TEST_F(Water, AnUnloaderSwitchesItsWaterOnWhenTheSceneStarts) {
    Build(R"({"name": "Pool", "active": false, "position": [20, 2, 0], "components": [
        {"type": "BoxCollider", "size": [6, 4, 4]}, {"type": "WaterInteract"}]},
        {"name": "Unloader", "components": [{"type": "waterUnloader", "myWater": "Pool"}]})",
          {}, 0);
    EXPECT_FALSE(w->Object("Pool").activeSelf());
    w->Step();
    EXPECT_TRUE(w->Object("Pool").activeSelf());
    EXPECT_EQ(w->Object("Pool").tag, "Water");
}

TEST_F(Water, ALightBoxFloatsJustUnderTheSurfaceAndAHeavyOneSinks) {
    // The push is a force: 16.5 holds up a mass of 1 (weight 9.81) but not one of 2 (19.62).
    Build(Pool() + "," + Box("Light", 19, 6) + "," + Box("Heavy", 21, 6, 2));
    // It bobs about the height where 16.5 x 2 x depth = 9.81, 0.297 under the surface, and the water's
    // drag calms it.
    auto swing = [&] {
        float low = 100, high = -100;
        for (int i = 0; i < 60; ++i) {
            w->Step();
            const float y = w->Object("Light").transform().position().y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        return std::pair<float, float>((low + high) / 2, high - low);
    };
    w->Step(120);
    const float early = swing().second;
    w->Step(900);
    const auto [middle, late] = swing();
    EXPECT_NEAR(middle, 4 - 9.81 / 33, 0.03);
    EXPECT_LT(late, early / 10);
    EXPECT_NEAR(w->Object("Heavy").transform().position().y, 0.4, 0.05); // on the bottom
    for (const char* name : {"Light", "Heavy"}) {
        EXPECT_FLOAT_EQ(body(name).drag, 0.4f);
        EXPECT_FLOAT_EQ(body(name).angularDrag, 0.2f);
    }
}

struct PushCase {
    const char* name;
    float depth; // of the body's centre under the surface
    float share; // of the full push
};

TEST_F(Water, ThePushIsFullBelowFourTenthsAndFadesToNothingAtTheSurfaceAndBeyond) {
    const PushCase cases[] = {{"Deep", 1.0f, 1},       {"JustDeeper", 0.45f, 1}, {"AtFourTenths", 0.4f, 0.8f},
                              {"Shallow", 0.2f, 0.4f}, {"AtSurface", 0, 0},      {"Above", -0.2f, -0.4f},
                              {"DragonFly", 1.0f, 0},  {"little_rock", 1.0f, 0}};
    platform::testing::WorldOptions fine;
    fine.frameDt = 0.02; // one physics step a frame
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No gravity and no drag: the first velocity the body gets is the push alone, for one step. The
        // pool hangs beyond the ground, its surface at 0.8, so that 0.8 - 0.4 is 0.4 exactly in floats.
        Build(Pool(R"(, "resistance": 0, "angularResistance": 0)", "[300, 0.4, 0]", "[6, 0.8, 4]") + "," +
                  Box(c.name, 300, 0.8f - c.depth, 2, 1, R"(, "useGravity": false)"),
              {}, 1, fine);
        Put(c.name, 300, 0.8f - c.depth);
        float vy = 0;
        for (int i = 0; i < 4 && vy == 0; ++i) {
            w->Step();
            vy = body(c.name).velocity().y;
        }
        EXPECT_NEAR(vy, c.share * 16.5f / 2 * 0.02f, 1e-4);
        EXPECT_FLOAT_EQ(body(c.name).drag, 0); // the water's drag, every step
    }
}

TEST_F(Water, ABodyKeepsTheWatersDragAfterItLeavesAndTheHeroProbeIsReportedOnlyInside) {
    Build(Pool(R"(, "splashSound": "splash")") + "," + Box("Crate", 20, 3, 1, 0.8f, R"(, "drag": 0.05)"));
    w->Step(3);
    EXPECT_FLOAT_EQ(body("Crate").drag, 0.4f);
    EXPECT_FALSE(pool().playerEnteredWater);
    Put("Crate", 40, 1);
    w->Step(10);
    EXPECT_FLOAT_EQ(body("Crate").drag, 0.4f);
    EXPECT_FLOAT_EQ(body("Crate").angularDrag, 0.2f);
    // The hero's probe inside the water, then out again.
    MoveHero(20);
    w->Step(2);
    EXPECT_TRUE(pool().playerEnteredWater);
    MoveHero(0);
    w->Step(2);
    EXPECT_FALSE(pool().playerEnteredWater);
    // Falling bodies splashed with the volume's own clip: it played on the entry, not again while playing.
    EXPECT_EQ(w->Get<platform::AudioSource>("Pool").clip, "splash");
    EXPECT_GE(w->Events("audio.clip").size(), 1u);
}

TEST_F(Water, AnEnemyFallingInSplashesWithTheWaterEvent) {
    Build(Pool() + "," + Box("Wolf", 20, 6, 1, 0.8f, "", "Enemy") + "," + Box("Crate", 22, 6));
    w->Step(30);
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Environment/OBJ_Water_Splash"), 1);
}

TEST_F(Water, TheFloatRisesToItsMarkUntilTheHerosShotSendsItOffForGood) {
    for (bool useMass : {false, true}) {
        SCOPED_TRACE(useMass ? "impulse" : "velocity change");
        Build(R"({"name": "Mark", "position": [30, 6, 0]},
            {"name": "Float", "position": [30, 1, 0], "components": [
              {"type": "Rigidbody", "mass": 0.5, "constraints": 120}, {"type": "BoxCollider", "size": [1, 1, 1]},
              {"type": "BuoyantLift", "Target": "Mark", "Mover": "Player", "UseMass": )" +
              std::string(useMass ? "true" : "false") + "}]}");
        auto& lift = w->Get<BuoyantLift>("Float");
        w->Step(90);
        const float y = w->Object("Float").transform().position().y;
        // Eased toward the mark against gravity, it bobs about where the lift (5 x the height missing /
        // mass) makes up for its weight, about 1 under the mark.
        EXPECT_GT(y, 3.5);
        EXPECT_LT(y, 6);
        EXPECT_FALSE(lift.ProjectileOn);
        EXPECT_FALSE(w->Logs(platform::LogLevel::Info).empty()); // the rise's acceleration, logged
        // The hero shoots: the float is pushed away from him, 0.1 x 5 x the distance between them.
        w->Get<platform::Animator>("Player").SetBool("Shoot", true);
        for (int i = 0; i < 5 && !lift.ProjectileOn; ++i)
            w->Step();
        ASSERT_TRUE(lift.ProjectileOn);
        EXPECT_EQ(body("Float").constraints, 56);
        w->Step();
        const float expected = 0.5f * 30 / (useMass ? 0.5f : 1.f);
        EXPECT_NEAR(body("Float").velocity().x, expected, 0.1f * expected);
        w->Get<platform::Animator>("Player").SetBool("Shoot", false);
        w->Step(60);
        EXPECT_GT(w->Object("Float").transform().position().x, 31); // no longer held at its mark
    }
}

// A float's lift divides by its mass: a scene's massless or negative body, or a zero or negative factor,
// must still leave it somewhere.
TEST_F(Water, AFloatWithNoMassOrNoFactorStaysFinite) {
    for (const char* fields : {R"("mass": 0}, {"type": "BuoyantLift", "ForceFac": 0)",
                               R"("mass": 0}, {"type": "BuoyantLift", "ForceFac": -5)",
                               R"("mass": -1}, {"type": "BuoyantLift")"}) {
        SCOPED_TRACE(fields);
        Build(std::string(R"({"name": "Mark", "position": [30, 6, 0]},
            {"name": "Float", "position": [30, 1, 0], "components": [
              {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", )") +
              fields + R"(, "Target": "Mark", "Mover": "Player"}]})");
        w->Step(30);
        const Vector3 p = w->Object("Float").transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << p.y;
    }
}

TEST_F(Water, TheBobbingCrateGoesDownTiltedThenUpTiltedTheOtherWayAndStandsStillOnItsTopMarker) {
    const std::string markers =
        R"({"name": "Top", "position": [40, 5, 0]}, {"name": "Bottom", "position": [40, 1, 0]},
        {"name": "Bobber", "components": [{"type": "crateBob", "topPos": "Top", "bottomPos": "Bottom", "crate": "Crate"}]})";
    // On its top marker its ease factor is 0: it never moves.
    Build(markers + R"(, {"name": "Crate", "position": [40, 5, 0]})");
    w->Step(60);
    EXPECT_EQ(w->Object("Crate").transform().position(), Vector3(40, 5, 0));
    // Just below it: down, slowly at first, tilted toward +10 degrees about z.
    Build(markers + R"(, {"name": "Crate", "position": [40, 3.9, 0]})");
    auto& bob = w->Get<crateBob>("Bobber");
    Transform& crate = w->Object("Crate").transform();
    w->Step(10);
    const float early = 3.9f - crate.position().y;
    EXPECT_GT(early, 0);
    EXPECT_GT(crate.rotation().eulerAngles().z, 0);
    EXPECT_LT(crate.rotation().eulerAngles().z, 10.01);
    int frames = 0;
    while (!bob.goUp && frames++ < 900)
        w->Step();
    ASSERT_TRUE(bob.goUp);
    EXPECT_LT(Vector3::Distance(crate.position(), Vector3(40, 1, 0)), 1.1); // within 1 as the frame began
    EXPECT_FALSE(bob.goDown);
    w->Step(150);
    EXPECT_GT(crate.position().y, 2);
    const float z = crate.rotation().eulerAngles().z;
    EXPECT_GT(z, 300); // tilted the other way: toward -10 degrees
}

} // namespace
