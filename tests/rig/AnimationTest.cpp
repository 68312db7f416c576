// The rig's character animation measured from a body moving on the real physics: idle weight by speed,
// the movement clip chosen by direction and speed, and the turn clip of the standing lower body.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/physics/Rigidbody.h"
#include "rig/PlayerAnimation2D.h"
#include "tests/rig/RigFixture.h"

using platform::Json;
using platform::testing::World;
using TwinStick::PlayerAnimation2D;

namespace {

// Clip velocities: forward 3, back 3, right 3, left 3, run 6, and one 19.5 degrees off forward at 3.
Json AnimScene() {
    // The order of the entries matters: tests reach the PlayerAnimation2D entry as components[3],
    // and read moveAnimations[1] as back and moveAnimations[2] as right. The skew clip is declared
    // here but left out of moveAnimations; only the test that replaces the list uses it.
    Json s = Json::parse(R"({"scene": "anim", "objects": [
      {"name": "Body", "components": [
        {"type": "Rigidbody", "useGravity": false, "constraints": 112},
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "Animation", "playAutomatically": false, "clips": [
          {"name": "idle", "wrapMode": "loop"}, {"name": "turn"}, {"name": "shoot"},
          {"name": "fwd", "wrapMode": "loop"}, {"name": "back", "wrapMode": "loop"},
          {"name": "right", "wrapMode": "loop"}, {"name": "left", "wrapMode": "loop"},
          {"name": "run", "wrapMode": "loop"}, {"name": "skew", "wrapMode": "loop"}]},
        {"type": "PlayerAnimation2D", "rigid": "Body", "animationComponent": "Body",
         "idle": "idle", "turn": "turn", "shootAdditive": "shoot", "moveAnimations": [
           {"clip": "fwd", "velocity": [0, 0, 3]}, {"clip": "back", "velocity": [0, 0, -3]},
           {"clip": "right", "velocity": [3, 0, 0]}, {"clip": "left", "velocity": [-3, 0, 0]},
           {"clip": "run", "velocity": [0, 0, 6]}]}]}]})");
    return s;
}

// Drives the body at a constant velocity for a while.
void Move(World& w, Vector3 v, double seconds) {
    auto& body = w.Get<platform::Rigidbody>("Body");
    // Rounded because the quotient may fall just under a whole number, and truncating would then
    // lose a frame: 1.5 s at 1/50 is 75 frames.
    const int frames = static_cast<int>(std::lround(seconds / w.frameDt()));
    for (int i = 0; i < frames; ++i) {
        // Set again before each step, so that a change the physics makes to the velocity can't
        // build up over the run.
        body.SetVelocity(v);
        w.Step();
    }
}

// Name of the clip in use, or an empty string while bestAnimation is -1. The sign is tested before
// the cast, since a negative index would turn into a huge one.
std::string Chosen(World& w) {
    const auto& a = w.Get<PlayerAnimation2D>("Body");
    return a.bestAnimation < 0 ? "" : a.moveAnimations[static_cast<size_t>(a.bestAnimation)].clip;
}

TEST(RigAnimation, SetUpPutsTheClipsOnTheirLayers) {
    auto w = rigtest::Make(AnimScene());
    w->Step();
    auto& anim = w->Get<platform::Animation>("Body");
    EXPECT_EQ(anim.State("fwd")->layer, 1);
    EXPECT_TRUE(anim.State("fwd")->enabled);
    EXPECT_EQ(anim.State("idle")->layer, 2);
    EXPECT_EQ(anim.State("turn")->layer, 3);
    const auto* shoot = anim.State("shoot");
    EXPECT_EQ(shoot->layer, 4);
    EXPECT_EQ(shoot->blendMode, platform::AnimationBlend::Additive);
    EXPECT_FLOAT_EQ(shoot->speed, 0.6f);
    const auto& a = w->Get<PlayerAnimation2D>("Body");
    // Angle and speed aren't in the scene; they come from the clip's velocity. (3, 0, 0) lies 90
    // degrees to the right of forward, and (0, 0, -3) has the positive speed 3 although it points
    // back.
    EXPECT_FLOAT_EQ(a.moveAnimations[2].angle, 90);
    EXPECT_FLOAT_EQ(a.moveAnimations[1].speed, 3);
}

TEST(RigAnimation, AtRestTheIdleWeightClosesATenthOfTheGapEachFrame) {
    auto w = rigtest::Make(AnimScene(), 0.01);
    const auto& a = w->Get<PlayerAnimation2D>("Body");
    w->Step(3);
    EXPECT_EQ(a.speed, 0);
    EXPECT_EQ(a.bestAnimation, -1);
    // A copy, because the reference follows the component and would already show the new weight
    // after the step. From 0.271, for instance, the next frame must give 0.271 + 0.729 * 0.1 =
    // 0.3439.
    const float before = a.idleWeight;
    w->Step();
    EXPECT_NEAR(a.idleWeight, before + (1 - before) * 0.1f, 1e-5);
    EXPECT_NEAR(w->Get<platform::Animation>("Body").State("idle")->weight, a.idleWeight, 1e-6);
}

TEST(RigAnimation, IdleWeightFollowsTheSpeed) {
    struct Case {
        float speed, idle;
    };
    // The 1.25 row pins the blend between full idle and none. The weight closes only part of its
    // gap in a frame, so the run lasts 75 frames to let it settle within the tolerance.
    for (const Case c : {Case{0.4f, 1}, Case{1.25f, 0.5f}, Case{2, 0}, Case{4, 0}}) {
        auto w = rigtest::Make(AnimScene(), 1.0 / 50);
        Move(*w, {0, 0, c.speed}, 1.5);
        const auto& a = w->Get<PlayerAnimation2D>("Body");
        EXPECT_NEAR(a.speed, c.speed, 1e-3);
        EXPECT_NEAR(a.idleWeight, c.idle, 1e-3) << c.speed;
        // The choice doesn't depend on the idle weight: forward is picked even at 0.4, where idle
        // has full weight. At 4 it still wins, being 1 away from that speed while run is 2 away.
        EXPECT_EQ(Chosen(*w), "fwd");
    }
}

TEST(RigAnimation, ChoosesTheClipByDirectionAndSpeed) {
    struct Case {
        Vector3 v;
        const char* clip;
    };
    // The last two rows match no clip exactly. (-2.5, 0, 0.5) is about 11 degrees off left but 79
    // off forward, and 5.5 is 0.5 from run's speed but 2.5 from forward's.
    for (const Case c : {Case{{0, 0, 3}, "fwd"}, Case{{0, 0, -3}, "back"}, Case{{3, 0, 0}, "right"},
                         Case{{-2.5f, 0, 0.5f}, "left"}, Case{{0, 0, 5.5f}, "run"}}) {
        // A new world for each row, since a clip left over from the row before would be favoured
        // in the next choice.
        auto w = rigtest::Make(AnimScene(), 1.0 / 50);
        Move(*w, c.v, 0.5);
        EXPECT_EQ(Chosen(*w), c.clip) << c.v.x << " " << c.v.z;
        auto& anim = w->Get<platform::Animation>("Body");
        // The choice is checked after the first half second; the second one gives the blend time
        // to bring the chosen clip to full weight.
        Move(*w, c.v, 0.5);
        EXPECT_NEAR(anim.State(c.clip)->weight, 1, 1e-3) << c.clip;
    }
}

TEST(RigAnimation, TheCurrentClipKeepsItsPlaceWithinATenth) {
    Json s = AnimScene();
    Json& moves = s["objects"][0]["components"][3]["moveAnimations"];
    const float a = 19.5f * Mathf::Deg2Rad;
    // Both clips have speed 3, as the sine and cosine only turn the vector. That leaves the angle
    // alone to tell them apart.
    moves = Json::array({{{"clip", "fwd"}, {"velocity", {0, 0, 3}}},
                         {{"clip", "skew"}, {"velocity", {3 * std::sin(a), 0, 3 * std::cos(a)}}}});
    auto w = rigtest::Make(s, 1.0 / 50);
    w->Step();
    auto& anim = w->Get<PlayerAnimation2D>("Body");
    // Scores 10 (current, so 9) against 9.5: the current one stays.
    anim.bestAnimation = 0;
    // OnUpdate is called by hand with no step in between, so it scores the speed and angle written
    // here and not those of the resting body. Speed 3 fits both clips, which makes the scores
    // plain angle differences: 10 - 0 and 19.5 - 10.
    anim.speed = 3;
    anim.angle = 10;
    anim.OnUpdate();
    EXPECT_EQ(anim.bestAnimation, 0);
    // 10.6 (9.54) against 8.9: the other one takes over.
    anim.angle = 10.6f;
    anim.OnUpdate();
    EXPECT_EQ(anim.bestAnimation, 1);
    // Without a current clip the lower score wins at once.
    anim.bestAnimation = -1;
    anim.angle = 10;
    anim.OnUpdate();
    EXPECT_EQ(anim.bestAnimation, 1);
}

TEST(RigAnimation, AFarTurnInPlacePlaysTheTurnClip) {
    for (float turn : {60.f, 90.f}) {
        auto w = rigtest::Make(AnimScene(), 1.0 / 50);
        w->StepSeconds(1);
        auto& a = w->Get<PlayerAnimation2D>("Body");
        auto& clips = w->Get<platform::Animation>("Body");
        // The test's premise is a standing body, so it stops here if idle hasn't taken over yet.
        ASSERT_GE(a.idleWeight, 0.9f);
        w->Object("Body").transform().SetRotation(Quaternion::Euler(0, turn, 0));
        bool turned = false;
        for (int i = 0; i < 25; ++i) {
            w->Step();
            // Remembered from frame to frame, because the turn clip isn't looped and may have
            // ended before the last of the 25 steps.
            turned = turned || clips.IsPlaying("turn");
        }
        EXPECT_EQ(turned, turn > 80) << turn;
        if (turn > 80) {
            // Caught up with the body.
            EXPECT_NEAR(a.HorizontalAngle(a.lowerBodyForward), turn, 1e-2);
            EXPECT_NEAR(a.lowerBodyDeltaAngle, 0, 1e-2);
        } else {
            // The difference runs from the body to the lower body, hence the minus: feet still at
            // 0 under a body at 60 give -60.
            EXPECT_NEAR(a.lowerBodyDeltaAngle, -turn, 1e-2);
        }
    }
}

TEST(RigAnimation, HorizontalAngle) {
    EXPECT_EQ(PlayerAnimation2D::HorizontalAngle(Vector3::zero()), 0);
    EXPECT_NEAR(PlayerAnimation2D::HorizontalAngle({1, 0, 0}), 90, 1e-4);
    // Height is ignored: the 5 along y doesn't change the -90.
    EXPECT_NEAR(PlayerAnimation2D::HorizontalAngle({-1, 5, 0}), -90, 1e-4);
    // Straight back may come out as 180 or -180, which are the same direction, so only the size is
    // compared.
    EXPECT_NEAR(std::abs(PlayerAnimation2D::HorizontalAngle({0, 0, -1})), 180, 1e-4);
}

// At speed 3 the full list would give forward. With an empty one the index must stay at -1, and
// the update must get through without logging an error.
TEST(RigAnimation, NoMovementClipsNoChoice) {
    Json s = AnimScene();
    s["objects"][0]["components"][3]["moveAnimations"] = Json::array();
    auto w = rigtest::Make(s, 1.0 / 50);
    Move(*w, {0, 0, 3}, 0.5);
    EXPECT_EQ(w->Get<PlayerAnimation2D>("Body").bestAnimation, -1);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

} // namespace
