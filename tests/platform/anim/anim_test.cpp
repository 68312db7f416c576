// The animator state machine and the clip player, advanced by the frame loop's animation pass.
#include <gtest/gtest.h>

#include "platform/Prelude.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/testing/World.h"

using platform::Animation;
using platform::Animator;
using platform::IKGoal;
using platform::Json;
using platform::testing::World;

namespace {

constexpr float kDt = 1.0f / 30.0f;

const char* kPlayer = R"({"scene": "anim", "objects": [{"name": "Player", "components": [
  {"type": "Animator", "controller": {
    "parameters": [{"name": "Run", "type": "bool"}, {"name": "Speed", "type": "float", "value": 0.5},
                   {"name": "Hit", "type": "trigger"}],
    "layers": [
      {"name": "Base", "defaultState": "Idle", "ikPass": true,
       "states": [{"name": "Idle", "length": 1}, {"name": "Run", "length": 0.8},
                  {"name": "Attack", "length": 0.5, "loop": false}, {"name": "Swim", "length": 2}],
       "transitions": [
         {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run"}], "duration": 0},
         {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "when": "false"}], "duration": 0.2},
         {"from": "any", "to": "Attack", "conditions": [{"parameter": "Hit"}], "duration": 0},
         {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "Arms", "weight": 0, "ikPass": true,
       "states": [{"name": "ShootMasked", "length": 0.4}, {"name": "Empty", "length": 1}]}]}},
  {"type": "IKProbe"}]}]})";

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Logs the order of the frame's callbacks and sets IK goals in the IK pass.
class IKProbe : public Behaviour {
public:
    void OnStart() override { Journal().push_back("start"); }
    void OnUpdate() override { Journal().push_back("update"); }
    void OnIKPass(int layer) override {
        auto* a = GetComponent<Animator>();
        Journal().push_back("ik" + std::to_string(layer) + ":" + a->currentStateName(0));
        a->SetIKPosition(IKGoal::RightHand, Vector3(1, 2, 3));
        a->SetIKPositionWeight(IKGoal::RightHand, 0.5f + static_cast<float>(layer) * 0.25f);
        a->SetLookAtWeight(1);
    }
    void OnLateUpdate() override { Journal().push_back("late"); }
    template <class T> T* GetComponent() { return gameObject().GetComponent<T>(); }
};
PLATFORM_REGISTER(IKProbe, platform::Behaviour)

// From its per-frame call, switches an object on or a behaviour back on.
class Switcher : public Behaviour {
public:
    Ref<GameObject> activate;
    Ref<Behaviour> enable;
    void OnUpdate() override {
        if (activate) activate->SetActive(true);
        if (enable) enable->SetEnabled(true);
    }
};
PLATFORM_REGISTER(Switcher, platform::Behaviour)

TEST(Animator, BoolTransitionTakesEffectInTheAnimationPass) {
    World world(kPlayer);
    auto& a = world.Get<Animator>("Player");
    world.Step();
    EXPECT_EQ(a.currentStateName(0), "Idle");
    a.SetBool("Run", true);
    EXPECT_TRUE(a.GetBool("Run"));            // a read returns the value just written
    EXPECT_EQ(a.currentStateName(0), "Idle"); // still Idle until the pass
    world.Step();
    EXPECT_EQ(a.currentStateName(0), "Run");
    EXPECT_EQ(world.Read("Player.Animator.layers[0].state"), "Run");
    EXPECT_EQ(world.Read("Player.Animator.parameters.Run"), true);
    EXPECT_FLOAT_EQ(world.Read("Player.Animator.parameters.Speed").get<float>(), 0.5f);

    // Back with a 0.2 s cross-fade: the source stays current until the fade completes.
    world.Write("Player.Animator.parameters.Run", false);
    world.Step();
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_EQ(a.currentStateName(0), "Run");
    EXPECT_EQ(a.nextStateName(0), "Idle");
    world.Step(5);
    EXPECT_EQ(a.currentStateName(0), "Run");
    world.Step(); // 0.2 s after the frame the transition fired in
    EXPECT_EQ(a.currentStateName(0), "Idle");
    EXPECT_FALSE(a.IsInTransition(0));
}

TEST(Animator, TriggerAndExitTime) {
    World world(kPlayer);
    auto& a = world.Get<Animator>("Player");
    world.Step();
    a.SetTrigger("Hit");
    world.Step();
    ASSERT_EQ(a.currentStateName(0), "Attack");
    EXPECT_FLOAT_EQ(a.currentLength(0), 0.5f);
    EXPECT_EQ(world.Read("Player.Animator.parameters.Hit"), false); // consumed
    int frames = 0;
    while (a.currentStateName(0) == "Attack" && frames < 100) {
        world.Step();
        ++frames;
    }
    // Attack entered at 0; its exit time of 1 (0.5 s) is reached after 15 frames of 1/30 s.
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(a.currentStateName(0), "Idle");
}

TEST(Animator, PlayAtNormalizedTimeAndLayerWeights) {
    World world(kPlayer);
    auto& a = world.Get<Animator>("Player");
    a.Play("Swim", 0, 0.5f);
    EXPECT_EQ(a.currentStateName(0), "Idle");
    world.Step();
    EXPECT_EQ(a.currentStateName(0), "Swim");
    EXPECT_FLOAT_EQ(a.currentNormalizedTime(0), 0.5f);
    world.Step();
    EXPECT_NEAR(a.currentNormalizedTime(0), 0.5f + kDt / 2, 1e-5);
    a.Play("ShootMasked"); // layer -1: the first layer holding it
    world.Step();
    EXPECT_EQ(a.currentStateName(1), "ShootMasked");
    EXPECT_EQ(a.currentStateName(0), "Swim");

    EXPECT_EQ(a.GetLayerWeight(1), 0.f);
    a.SetLayerWeight(a.GetLayerIndex("Arms"), 1);
    EXPECT_EQ(a.GetLayerWeight(1), 1.f);
    EXPECT_EQ(world.Read("Player.Animator.layers[1].weight"), 1.f);
    a.SetLayerWeight(0, 0); // the base layer stays at 1
    EXPECT_EQ(a.GetLayerWeight(0), 1.f);

    a.Play("Nowhere", 0);
    a.SetFloat("Missing", 1);
    EXPECT_TRUE(world.Logged("Animator has no state \"Nowhere\" on layer 0", platform::LogLevel::Warning));
    EXPECT_TRUE(world.Logged("Animator parameter \"Missing\" does not exist", platform::LogLevel::Warning));
}

TEST(Animator, IKPassRunsPerLayerBetweenUpdateAndLateUpdate) {
    World world(kPlayer);
    auto& a = world.Get<Animator>("Player");
    world.Step();
    Journal().clear();
    a.SetBool("Run", true);
    world.Step();
    // The IK pass sees this frame's state (after the machine advanced), once per layer, in layer order.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"update", "ik0:Run", "ik1:Run", "late"}));
    EXPECT_EQ(a.GetIKPosition(IKGoal::RightHand), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(IKGoal::RightHand), 0.75f); // the last layer's write
    EXPECT_EQ(world.Read("Player.Animator.ik.RightHand.position"), Json::array({1, 2, 3}));
    EXPECT_EQ(world.Read("Player.Animator.ik.lookAt.weight"), 1.f);
}

TEST(Animator, WhatIsSwitchedOnDuringAFrameHasItsFirstIKPassInTheNextAfterItsStart) {
    struct Case {
        const char* name;
        bool startsInactive; // the object is activated; else its started behaviour is enabled again
        std::vector<std::string> next;
    };
    const std::vector<Case> cases = {
        {"object activated", true, {"start", "update", "ik0:Idle", "ik1:Idle", "late"}},
        {"behaviour enabled again", false, {"update", "ik0:Idle", "ik1:Idle", "late"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Json scene = platform::Json::parse(kPlayer);
        scene["objects"][0]["active"] = !c.startsInactive;
        scene["objects"].push_back({{"name", "Switch"}, {"components", {{{"type", "Switcher"}}}}});
        World world(scene.dump());
        auto& player = world.Object("Player");
        auto& switcher = world.Get<Switcher>("Switch");
        if (c.startsInactive) {
            switcher.activate = &player;
        } else {
            world.Step();
            auto& probe = world.Get<IKProbe>("Player");
            probe.SetEnabled(false);
            switcher.enable = &probe;
        }
        Journal().clear();
        world.Step(); // switched on by the update of this frame
        ASSERT_TRUE(world.Get<IKProbe>("Player").isLive());
        EXPECT_EQ(Journal(), std::vector<std::string>{});
        Journal().clear();
        world.Step();
        EXPECT_EQ(Journal(), c.next);
    }
}

TEST(Animator, WithoutControllerOnlyPlayChangesTheState) {
    World world(
        R"({"scene": "a", "objects": [{"name": "Fish", "components": [{"type": "Animator", "speed": 2}]}]})");
    auto& a = world.Get<Animator>("Fish");
    world.Step(3);
    EXPECT_EQ(a.currentStateName(0), "");
    a.Play("swim");
    world.Step();
    EXPECT_EQ(a.currentStateName(0), "swim");
    EXPECT_EQ(world.Read("Fish.Animator.speed"), 2);
}

TEST(Animator, OnlyLiveAnimatorsAdvance) {
    World world(kPlayer);
    auto& a = world.Get<Animator>("Player");
    world.Step(3);
    float t = a.currentNormalizedTime(0);
    world.Object("Player").SetActive(false);
    world.Step(3);
    EXPECT_EQ(a.currentNormalizedTime(0), t);
    world.Object("Player").SetActive(true);
    a.SetEnabled(false);
    world.Step(3);
    EXPECT_EQ(a.currentNormalizedTime(0), t);
    a.SetEnabled(true);
    world.Step();
    EXPECT_NEAR(a.currentNormalizedTime(0), t + kDt, 1e-5);
}

// --- the clip player ----------------------------------------------------------------------------------

const char* kClips = R"({"scene": "clips", "objects": [{"name": "Boss", "components": [
  {"type": "Animation", "clip": "Idle", "clips": [
    {"name": "Idle", "length": 1, "wrapMode": "loop"}, {"name": "Walk", "length": 2, "wrapMode": "loop"},
    {"name": "Roar", "length": 0.5}, {"name": "Wave", "length": 1, "wrapMode": "loop", "layer": 1},
    {"name": "Breathe", "length": 1, "wrapMode": "loop", "layer": 2}]}]}]})";

TEST(ClipPlayer, CrossFadeWeightsOverTimeAndRepeatedCrossFadeContinues) {
    World world(kClips);
    auto& anim = world.Get<Animation>("Boss");
    world.Step();
    ASSERT_TRUE(anim.IsPlaying("Idle"));
    anim.CrossFade("Walk"); // 0.3 s
    for (int k = 1; k <= 12; ++k) {
        world.Step();
        if (k == 4) anim.CrossFade("Walk"); // continues, does not restart at weight 0
        float in = std::min(1.f, k * kDt / 0.3f);
        SCOPED_TRACE(k);
        EXPECT_NEAR(anim.State("Walk")->weight, in, 1e-4);
        EXPECT_NEAR(anim.State("Idle")->weight, 1 - in, 1e-4);
        EXPECT_EQ(anim.IsPlaying("Idle"), k < 9); // faded out after 0.3 s, then stopped
    }
    EXPECT_NEAR(anim.State("Walk")->time, 12 * kDt, 1e-4);
    EXPECT_FLOAT_EQ(world.Read("Boss.Animation.states.Walk.weight").get<float>(), 1.f);
    anim.CrossFade("Idle", 0.5f);
    world.Step(3);
    EXPECT_NEAR(anim.State("Idle")->weight, 3 * kDt / 0.5f, 1e-4);
}

TEST(ClipPlayer, NonLoopingClipStopsAtItsEnd) {
    World world(kClips);
    auto& anim = world.Get<Animation>("Boss");
    anim.Play("Roar");
    EXPECT_FALSE(anim.IsPlaying("Idle")); // Play stops the layer's others
    world.Step(14);
    EXPECT_TRUE(anim.IsPlaying("Roar"));
    EXPECT_NEAR(anim.State("Roar")->normalizedTime(), 14 * kDt / 0.5f, 1e-4);
    world.Step();
    EXPECT_FALSE(anim.IsPlaying("Roar"));
    EXPECT_EQ(anim.State("Roar")->weight, 0.f);
    EXPECT_FALSE(anim.isPlaying());
    anim.Play("Walk");
    world.Step(90); // looping clips go on
    EXPECT_TRUE(anim.IsPlaying("Walk"));
}

TEST(ClipPlayer, HigherLayersTakeTheirShareFirstAndAdditiveSitsOnTop) {
    World world(kClips);
    auto& anim = world.Get<Animation>("Boss");
    anim.Blend("Wave", 0.6f, 0);
    anim.State("Breathe")->blendMode = platform::AnimationBlend::Additive;
    anim.Blend("Breathe", 0.5f, 0);
    world.Step();
    EXPECT_FLOAT_EQ(anim.State("Wave")->mixedWeight, 0.6f);
    EXPECT_FLOAT_EQ(anim.State("Idle")->mixedWeight, 0.4f);
    EXPECT_FLOAT_EQ(anim.State("Breathe")->mixedWeight, 0.5f);
    anim.Blend("Wave", 1, 0);
    world.Step();
    EXPECT_FLOAT_EQ(anim.State("Idle")->mixedWeight, 0.f);
    EXPECT_FLOAT_EQ(anim.State("Breathe")->mixedWeight, 0.5f);
    anim.Stop();
    world.Step();
    EXPECT_FALSE(anim.isPlaying());
}

TEST(ClipPlayer, SyncedLayerSharesNormalizedTime) {
    World world(kClips);
    auto& anim = world.Get<Animation>("Boss");
    anim.SyncLayer(0);
    anim.Blend("Walk", 1, 0); // Idle (1 s) and Walk (2 s) at equal weight
    world.Step(6);
    float rate = (1.f / 1.f + 1.f / 2.f) / 2.f;
    EXPECT_NEAR(anim.State("Idle")->normalizedTime(), anim.State("Walk")->normalizedTime(), 1e-5);
    EXPECT_NEAR(anim.State("Walk")->normalizedTime(), rate * 6 * kDt, 1e-4);
}

} // namespace

namespace {

// A cap that a posed state sinks by 0.3 over a 0.3 s fade and an unposed state leaves where it is.
const char* kCap = R"({"scene": "anim", "objects": [{"name": "Base", "position": [5, 0, 0], "children": [
  {"name": "Cap", "position": [0, 1, 0], "components": [{"type": "Animator", "controller": {
    "parameters": [{"name": "Down"}],
    "layers": [{"name": "Base",
      "states": [{"name": "Up", "posed": true, "localPosition": [0, 1, 0]},
                 {"name": "Down", "posed": true, "localPosition": [0, 0.7, 0]}, {"name": "Loose"}],
      "transitions": [
        {"from": "Up", "to": "Down", "duration": 0.3, "conditions": [{"parameter": "Down"}]},
        {"from": "Down", "to": "Up", "duration": 0, "conditions": [{"parameter": "Down", "when": "false"}]}]}]}}]}]}]})";

} // namespace

TEST(Animator, PosedStatesMoveTheirObjectOverTheFadeAndHoldIt) {
    World world(kCap);
    auto& a = world.Get<Animator>("Base/Cap");
    Transform& cap = world.Object("Base/Cap").transform();
    world.Step(2);
    EXPECT_NEAR(cap.position().y, 1, 1e-5);
    a.SetBool("Down", true);
    world.Step();  // the transition fires: the fade begins
    world.Step(4); // 4 of the 9 fade frames
    EXPECT_NEAR(cap.localPosition().y, 1 - 0.3f * 4 / 9, 1e-4);
    world.Step(6);
    EXPECT_EQ(a.currentStateName(0), "Down");
    EXPECT_NEAR(cap.position().y, 0.7f, 1e-5);
    EXPECT_NEAR(cap.position().x, 5, 1e-5);
    // Held there against anything that moves it in between.
    cap.SetLocalPosition(Vector3(0, 3, 0));
    world.Step();
    EXPECT_NEAR(cap.localPosition().y, 0.7f, 1e-5);
    a.SetBool("Down", false);
    world.Step();
    EXPECT_NEAR(cap.localPosition().y, 1, 1e-5);
    // An unposed state leaves the object alone.
    a.Play("Loose");
    world.Step();
    cap.SetLocalPosition(Vector3(0, 2, 0));
    world.Step();
    EXPECT_NEAR(cap.localPosition().y, 2, 1e-5);
}

namespace {

// A raft whose "Drift" state carries it 30 along x in 3 s (turning it a quarter about z on the way) through
// a middle key at 0.5; "Rest" holds it at its start.
const char* kRaft = R"({"scene": "anim", "objects": [{"name": "Raft", "position": [2, 1, 0], "components": [
  {"type": "Animator", "controller": {
    "parameters": [{"name": "Go"}],
    "layers": [{"name": "Base",
      "states": [{"name": "Rest", "posed": true, "localPosition": [2, 1, 0]},
                 {"name": "Drift", "length": 3, "loop": false, "keys": [
                   {"time": 0, "localPosition": [2, 1, 0]},
                   {"time": 0.5, "localPosition": [12, 1, 0], "localEulerAngles": [0, 0, 90]},
                   {"time": 1, "localPosition": [32, 1, 0], "localEulerAngles": [0, 0, 90]}]}],
      "transitions": [
        {"from": "Rest", "to": "Drift", "duration": 0, "conditions": [{"parameter": "Go"}]},
        {"from": "Drift", "to": "Rest", "duration": 0, "conditions": [{"parameter": "Go", "when": "false"}]}]}]}}]}]})";

} // namespace

TEST(Animator, AKeyedStateMovesItsObjectAlongItsKeysAndPlayJumpsToATimeOnThem) {
    World world(kRaft);
    auto& a = world.Get<Animator>("Raft");
    Transform& raft = world.Object("Raft").transform();
    world.Step(2);
    EXPECT_NEAR(raft.position().x, 2, 1e-5);
    a.SetBool("Go", true);
    world.Step(); // entered at time 0
    world.Step(15);
    // Half a second in: a third of the way to the middle key, a third of the quarter turn.
    EXPECT_NEAR(raft.position().x, 2 + 10.f / 3, 1e-3);
    EXPECT_NEAR(Quaternion::Angle(raft.rotation(), Quaternion::Euler(0, 0, 30)), 0, 0.01);
    world.Step(30);
    EXPECT_NEAR(raft.position().x, 12, 1e-3);
    EXPECT_NEAR(Quaternion::Angle(raft.rotation(), Quaternion::Euler(0, 0, 90)), 0, 0.01);
    world.Step(15);
    EXPECT_NEAR(raft.position().x, 12 + 20.f / 3, 1e-3);
    // Past its end a clip that does not loop holds the last key.
    world.Step(60);
    EXPECT_NEAR(raft.position().x, 32, 1e-4);
    // Stopped, the raft goes back to its rest pose; played at a time, it starts from there.
    a.SetBool("Go", false);
    world.Step();
    EXPECT_NEAR(raft.position().x, 2, 1e-5);
    a.SetBool("Go", true);
    a.Play("Drift", -1, 0.75f);
    world.Step();
    EXPECT_NEAR(raft.position().x, 22, 1e-3);
    EXPECT_EQ(a.currentStateName(0), "Drift");
}

TEST(Animator, KeysOutOfOrderAreRefusedWithAnErrorNamingTheState) {
    std::string scene = kRaft;
    scene.replace(scene.find("\"time\": 0.5"), 11, "\"time\": 1.5");
    World world(scene);
    world.Step();
    bool named = false;
    for (const auto& e : world.Logs(platform::LogLevel::Error))
        named = named || e.message.find("\"Drift\"") != std::string::npos;
    EXPECT_TRUE(named);
    // Its keys ignored, the state poses nothing.
    world.Get<Animator>("Raft").SetBool("Go", true);
    world.Step(10);
    EXPECT_NEAR(world.Object("Raft").transform().position().x, 2, 1e-5);
}
