// Wind, updraft and climbing zones, the rain stop, the props frozen near the dog, and the pushed crates
// with their sounds and zones, on the hero's test level with real frames and physics.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/mainAudio.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/ConstantForce.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/SceneLoader.h"
#include "tests/world/PlateScene.h"
#include "world/Goal.h"
#include "world/PullObjects.h"
#include "world/freeze.h"
#include "world/ladder.h"

using platetest::At;
using platetest::Num;
using platform::Freeze::All;
using platform::testing::InputDriver;

namespace {

// The sound data holder, and the hero's animated figure with the wind's lean.
const char* kSoundBox = R"({"name": "SoundBox", "components": [{"type": "mainAudio"}]})";
const char* kFigure = R"(, {"name": "Corvel_Loops_JNT_Baked_v01", "components": [{"type": "Animator",
    "controller": {"parameters": [{"name": "WindWalk"}]}}]})";

// A zone 4 high at x; the force zones make their collider a trigger themselves.
std::string Zone(const std::string& name, const std::string& type, float x, const std::string& keys,
                 float width = 4, bool trigger = false) {
    return R"({"name": ")" + name + R"(", "position": )" + At(x, 1) +
           R"(, "components": [{"type": "BoxCollider", "isTrigger": )" + (trigger ? "true" : "false") +
           R"(, "size": [)" + Num(width) + R"(, 4, 4]},
        {"type": ")" +
           type + R"(")" + keys + "}]}";
}

// The hero's test level with his pushing collider tagged as the crates expect it.
std::string SceneWith(const std::string& extra, bool walkingDog = true) {
    hazardtest::Options o;
    o.hero.walkingDog = walkingDog;
    o.hero.heroChildren = kFigure;
    o.extra = "[" + std::string(kSoundBox) + (extra.empty() ? "" : ", " + extra) + "]";
    platform::Json s = platform::Json::parse(hazardtest::Scene(o));
    for (auto& ob : s["objects"])
        if (ob["name"] == "Player")
            for (auto& child : ob["children"])
                if (child["name"] == "Push") child["tag"] = "PushCollider";
    return s.dump();
}

class Force : public platetest::Level {
protected:
    void Make(const std::string& extra, platform::testing::WorldOptions wo = {}) {
        w.reset();
        w = std::make_unique<platform::testing::World>(SceneWith(extra), wo);
        w->Step(3);
    }
    platform::Rigidbody& Body(const std::string& path) { return w->Get<platform::Rigidbody>(path); }
    bool Footsteps() { return !w->Get<mainAudio>("SoundBox").stopFootsteps; }
    bool WindWalk() {
        return w->Get<platform::Animator>("Player/Corvel_Loops_JNT_Baked_v01").GetBool("WindWalk");
    }
    void Hold(float h) { InputDriver(*w).HoldAxis("Horizontal", h); }
};

// --- wind ----------------------------------------------------------------------------------------

TEST_F(Force, WindPushesTheStandingHeroLeftAndSlowsHisWalkRight) {
    struct Case {
        float force;
        float input;
    };
    float drift[2] = {0, 0}, walked[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        Make(Zone("Wind", "Wind", 0, R"(, "force": )" + Num(i * 20.f), 40));
        const float x0 = Pos("Player").x;
        w->StepSeconds(1);
        drift[i] = Pos("Player").x - x0;
        Hold(1);
        const float x1 = Pos("Player").x;
        w->StepSeconds(1);
        walked[i] = Pos("Player").x - x1;
    }
    EXPECT_NEAR(drift[0], 0, 0.05f);
    EXPECT_LT(drift[1], -1); // blown back while he stands
    EXPECT_GT(walked[1], 2); // he still gets through, slower
    EXPECT_LT(walked[1], walked[0] - 1);
}

TEST_F(Force, WindLeansTheHeroOnlyAtFullRightDeflectionAndSilencesHisSteps) {
    for (const float h : {1.f, 0.99f, -1.f}) {
        SCOPED_TRACE(h);
        Make(Zone("Wind", "Wind", 0, R"(, "force": 5)", 40));
        EXPECT_FALSE(Footsteps());
        Hold(h);
        w->Step(2);
        EXPECT_EQ(WindWalk(), h == 1);
    }
    // Leaving the zone clears both.
    Make(Zone("Wind", "Wind", 0, R"(, "force": 5)", 4));
    Hold(1);
    w->Step();
    EXPECT_TRUE(WindWalk());
    w->StepSeconds(1);
    EXPECT_GT(Pos("Player").x, 3);
    EXPECT_FALSE(WindWalk());
    EXPECT_TRUE(Footsteps());
}

TEST_F(Force, AnyColliderLeavingTheWindLetsTheStepsSoundUntilTheHerosNextStepInside) {
    Make(
        Zone("Wind", "Wind", 0, R"(, "force": 5, "tuvoforce": 30)", 40) +
        R"(, {"name": "Leaf", "position": [10, 1, 0], "components": [{"type": "Rigidbody", "useGravity": false},
            {"type": "SphereCollider", "radius": 0.2}]})");
    PutDog(3, 0.6f);
    Body("TUVO").constraints = 0;
    w->Step(2);
    EXPECT_FALSE(Footsteps());
    // The dog is blown along the world's forward axis.
    EXPECT_GT(Body("TUVO").velocity().z, 0.1f);
    // A leaf drifting out clears the flag in its step; the hero's next step sets it again.
    Body("Leaf").SetVelocity(Vector3(50, 0, 0));
    bool cleared = false;
    for (int i = 0; i < 400 && !cleared; ++i) {
        w->engine().Frame(0.01); // one frame per physics step or none
        cleared = Footsteps();
    }
    ASSERT_TRUE(cleared);
    w->Step();
    EXPECT_FALSE(Footsteps());
}

// --- updraft and climbing zones ----------------------------------------------------------------------

TEST_F(Force, TheUpdraftLiftsTheHeroAndCountsHisTimeRestartingWhenHeLeaves) {
    Make(Zone("Updraft", "Goal", 0, R"(, "lift": 300, "loadDelay": 100)", 2));
    const float y0 = Pos("Player").y;
    w->Step(3);
    EXPECT_GT(Pos("Player").y, y0 + 0.1f);
    Goal& goal = w->Get<Goal>("Updraft");
    EXPECT_GT(goal.counter, 0);
    EXPECT_NEAR(goal.counter, std::round(goal.counter / 0.02f) * 0.02f, 1e-4); // whole physics steps
    // Out for one physics step and back in: the count starts again from 0.
    goal.lift = 0;
    Put("Player", Vector3(0, 1, 0));
    w->Step();
    const float before = goal.counter;
    Put("Player", Vector3(10, 1, 0));
    w->engine().Frame(0.02);
    EXPECT_EQ(goal.counter, 0);
    Put("Player", Vector3(0, 1, 0));
    w->engine().Frame(0.02); // the entry
    w->engine().Frame(0.02); // the first step inside after it
    EXPECT_LT(goal.counter, before);
    EXPECT_NEAR(goal.counter, 0.02f, 1e-5);
}

// A body of the hero's tag on its own, so that his controller's drag does not overwrite the zone's.
TEST_F(Force, TheClimbingZoneLiftsWhileGrabIsHeldAndHangsTheBodyWhenLetGo) {
    Make(Zone("Ladder", "ladder", 20, R"(, "lift": 30, "loadDelay": 100)", 2) +
         R"(, {"name": "Climber", "tag": "Player", "position": [20, 0.5, 0], "components": [
            {"type": "Rigidbody", "constraints": 120}, {"type": "BoxCollider", "size": [0.8, 1, 0.8]}]})");
    InputDriver device(*w, InputDriver::Source::Device);
    const float y0 = Pos("Climber").y;
    w->Step(3);
    EXPECT_NEAR(Pos("Climber").y, y0, 0.01f); // no lift without the button
    Body("Climber").drag = 3;
    device.Press("Grab");
    w->Step();
    EXPECT_EQ(Body("Climber").drag, 0);
    w->Step(5);
    EXPECT_GT(Pos("Climber").y, y0 + 0.2f);
    device.Release("Grab");
    w->Step();
    EXPECT_EQ(Body("Climber").drag, 10000);
    const float y1 = Pos("Climber").y;
    w->Step(5);
    EXPECT_NEAR(Pos("Climber").y, y1, 0.05f); // it hangs where it let go
    EXPECT_GT(w->Get<ladder>("Ladder").counter, 0.2f);
}

// The reload is asked for once, in the physics step that passes the delay, however many steps a frame
// has after it, and the level is loaded again once.
TEST_F(Force, AnUpdraftOrClimbingZoneAsksForItsReloadOnce) {
    for (const char* type : {"Goal", "ladder"}) {
        SCOPED_TRACE(type);
        w.reset();
        platform::testing::WorldOptions wo;
        wo.frameDt = 0.1; // five physics steps a frame
        w = std::make_unique<platform::testing::World>(wo);
        // The scene stands in for the puzzle level (build index 3), which the reload then loads.
        const std::string scene = SceneWith(Zone("Zone", type, 0, R"(, "lift": 0, "loadDelay": 0.25)", 2));
        w->engine().LoadSceneJson(platform::SceneLoader::ParseText(scene, "zone.json"), "zone.json", 3);
        const int before = platform::SceneManager::loadRequestCount();
        w->Step(2); // 0.2 s inside
        EXPECT_EQ(platform::SceneManager::loadRequestCount(), before);
        EXPECT_TRUE(w->Events("scene.load").empty());
        w->Step(); // passes 0.25 in its first step
        EXPECT_EQ(platform::SceneManager::loadRequestCount(), before + 1);
        ASSERT_EQ(w->Events("scene.load").size(), 1u);
        EXPECT_EQ(w->Events("scene.load")[0].data["buildIndex"], 3);
        EXPECT_EQ(platform::SceneManager::activeSceneName(), "puzzles");
    }
}

// --- rain ---------------------------------------------------------------------------------------------

TEST_F(Force, TheHeroEnteringTheRainStopStopsTheRainForGood) {
    Make(Zone("RainEnd", "rainStop", 5, R"(, "rainSound": "RainSound")", 2, true) +
         R"(, {"name": "Rain", "components": [{"type": "ParticleSystem"}]},
            {"name": "RainFG", "components": [{"type": "ParticleSystem"}]},
            {"name": "RainSound", "components": [{"type": "AudioSource", "clip": "rain", "loop": true}]})");
    w->Get<platform::AudioSource>("RainSound").Play();
    EXPECT_TRUE(w->Get<platform::ParticleSystem>("Rain").emissionEnabled);
    Put("Player", Vector3(5, 1, 0));
    w->Step(2);
    EXPECT_FALSE(w->Get<platform::ParticleSystem>("Rain").emissionEnabled);
    EXPECT_FALSE(w->Get<platform::ParticleSystem>("RainFG").emissionEnabled);
    EXPECT_EQ(Clips("RainSound", "stop"), 1);
    StepThroughBlackout();
    EXPECT_FALSE(w->Get<platform::ParticleSystem>("Rain").emissionEnabled);
}

// --- freezing ---------------------------------------------------------------------------------------

// A block hanging in the air beside the hero; the dog stands `dogAway` from it.
std::string Block(const std::string& type) {
    return R"({"name": "Block", "position": [0, 5, 2], "components": [{"type": "Rigidbody", "constraints": 126},
        {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": ")" +
           type + R"("}]})";
}

TEST_F(Force, AFreezeTapFlipsTheStateButAppliesTheOldOneInTheFrameOfThePress) {
    struct Case {
        const char* type;
        int freeSet;
    };
    for (const Case c : {Case{"freeze", 114}, Case{"freezeBall", 98}}) {
        SCOPED_TRACE(c.type);
        Make(Block(c.type));
        auto& body = Body("Block");
        EXPECT_EQ(body.constraints, c.freeSet); // the dog far away frees it
        const std::string state = "Block." + std::string(c.type) + ".frozenstate";
        PutDog(10, 0.6f);
        InputDriver device(*w, InputDriver::Source::Device);
        body.constraints = 8;
        w->Step();
        EXPECT_EQ(body.constraints, 8); // near the dog and nothing held: no change
        // The press frame applies the old (free) state and flips to frozen.
        device.Press("Freezit");
        w->Step();
        EXPECT_EQ(body.constraints, c.freeSet);
        EXPECT_EQ(body.interpolation, 1);
        EXPECT_TRUE(w->Read(state).get<bool>());
        EXPECT_TRUE(w->Logged("object is frozen"));
        // Held on: frozen from the next frame, and it stays frozen when let go.
        w->Step();
        EXPECT_EQ(body.constraints, All);
        device.Release("Freezit");
        const float y = Pos("Block").y;
        w->Step(10);
        EXPECT_EQ(body.constraints, All);
        EXPECT_NEAR(Pos("Block").y, y, 1e-4); // it hangs
        // A one-frame tap unfreezes the state but applies the frozen set once more.
        device.Press("Freezit");
        w->Step();
        device.Release("Freezit");
        EXPECT_EQ(body.constraints, All);
        EXPECT_FALSE(w->Read(state).get<bool>());
        EXPECT_TRUE(w->Logged("object is unfrozen"));
        w->Step(10);
        EXPECT_EQ(body.constraints, All);
        EXPECT_NEAR(Pos("Block").y, y, 1e-4);
        // The next press flips to frozen and applies the free set in its frame; held on, it freezes again.
        device.Press("Freezit");
        w->Step();
        EXPECT_EQ(body.constraints, c.freeSet);
        w->Step();
        EXPECT_EQ(body.constraints, All);
        // Released, tapped (to unfrozen) and held from the next press: free from the frame after it.
        device.Release("Freezit");
        w->Step();
        device.Press("Freezit");
        w->Step();
        EXPECT_EQ(body.constraints, All);
        w->Step(15);
        EXPECT_EQ(body.constraints, c.freeSet);
        EXPECT_LT(Pos("Block").y, y - 0.5f); // it falls
    }
}

TEST_F(Force, AFrozenPropFarFromTheDogIsFreedAndForgetsItsState) {
    Make(Block("freeze"));
    PutDog(10, 0.6f);
    InputDriver device(*w, InputDriver::Source::Device);
    device.Press("Freezit");
    w->Step(3);
    device.Release("Freezit");
    w->Step();
    ASSERT_EQ(Body("Block").constraints, All);
    PutDog(-30, 0.6f); // more than 25 away
    w->Step();
    EXPECT_EQ(Body("Block").constraints, 114);
    EXPECT_FALSE(w->Get<freeze>("Block").frozenstate);
    w->Step(20);
    EXPECT_LT(Pos("Block").y, 4); // it falls
    // Far from the dog, holding the button changes nothing but the state's flip.
    device.Press("Freezit");
    w->Step(3);
    EXPECT_EQ(Body("Block").constraints, 114);
}

// None of these props follows the world reset: a frozen prop stays frozen through the blackout.
TEST_F(Force, AFrozenPropStaysFrozenThroughTheBlackout) {
    Make(Block("freeze"));
    PutDog(10, 0.6f);
    InputDriver device(*w, InputDriver::Source::Device);
    device.Press("Freezit");
    w->Step(2);
    device.Release("Freezit");
    w->Step();
    ASSERT_EQ(Body("Block").constraints, All);
    const Vector3 at = Pos("Block");
    StepThroughBlackout();
    w->Step(5);
    EXPECT_EQ(Body("Block").constraints, All);
    EXPECT_TRUE(w->Get<freeze>("Block").frozenstate);
    EXPECT_LT(Vector3::Distance(Pos("Block"), at), 1e-3f);
}

TEST_F(Force, ThePropByTheDogsPostIsHeldOnlyWhileTheDogIsNearItAndAwayFromThePost) {
    struct Case {
        Vector3 dog;
        int set; // from 8, the scene's set
    };
    // The post at (4, 5, 0), the prop at (0, 5, 0).
    for (const Case c : {Case{Vector3(1.5f, 5, 0), All}, Case{Vector3(4.5f, 5, 0), 2},
                         Case{Vector3(4, 6, 0), 8}, Case{Vector3(15, 5, 0), 2}}) {
        SCOPED_TRACE(c.dog.x);
        Make(R"({"name": "Prop", "position": [0, 5, 0], "components": [{"type": "Rigidbody", "constraints": 8,
                "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "freezepickups"}]},
             {"name": "tuvoPos", "position": [4, 5, 0]})",
             {});
        Body("TUVO").constraints = All;
        Body("Prop").constraints = 8;
        Put("TUVO", c.dog);
        w->Step();
        EXPECT_EQ(Body("Prop").constraints, c.set);
    }
}

TEST_F(Force, AnAntiFreezePipeLetsALevitatedThingTumble) {
    Make(Zone("Pipe", "PipeAntifreeze", 5, "", 2, true) +
         R"(, {"name": "Rock", "tag": "Pickup", "position": [9, 1, 0], "components": [
            {"type": "Rigidbody", "constraints": 126, "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]},
            {"name": "Stone", "position": [9, 3, 0], "components": [
            {"type": "Rigidbody", "constraints": 126, "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]})");
    Put("Rock", Vector3(5, 1, 0));
    Put("Stone", Vector3(5, 2, 0));
    w->Step(2);
    EXPECT_EQ(Body("Rock").constraints, platform::Freeze::RotationY);
    EXPECT_EQ(Body("Rock").interpolation, 1);
    EXPECT_EQ(Body("Stone").constraints, All); // not a "Pickup"
}

// --- pushed crates ----------------------------------------------------------------------------------

// A crate on a ledge 2 high at x = 3 to 9 (its right end open, over a floor 1 high), with its trigger a
// little larger than itself, the push sound source and the objects it hides; a figure in whose "Push" state
// the push sound plays stands in for the hero's full state machine.
std::string Crate(const std::string& keys = R"(, "soundBox": "SoundBox")") {
    return R"({"name": "Ledge", "tag": "FloorsWalls", "position": [6, 1.5, 0], "components": [
            {"type": "BoxCollider", "size": [6, 1, 4]}]},
        {"name": "Floor", "tag": "FloorsWalls", "position": [13, 0.5, 0], "components": [
            {"type": "BoxCollider", "size": [8, 1, 4]}]},
        {"name": "Crate", "tag": "Pushable", "position": [5, 2.5, 0], "components": [
            {"type": "Rigidbody", "mass": 1, "constraints": 120}, {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "PullObjects", "animator": "Figure", "pushBox": "PushBox", "particles": "Sparks",
             "tuvoelectricity": "Glow")" +
           keys + R"(}],
         "children": [{"name": "Reach", "components": [{"type": "BoxCollider", "isTrigger": true,
                                                        "size": [1.4, 1.2, 1.4]}]}]},
        {"name": "PushBox", "components": [{"type": "AudioSource", "clip": "crate_scrape", "loop": true}]},
        {"name": "Sparks"}, {"name": "Glow"},
        {"name": "Figure", "components": [{"type": "Animator", "controller": {"parameters": [{"name": "Push"}],
            "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Push"}], "transitions": [
                {"from": "Idle", "to": "Push", "duration": 0, "conditions": [{"parameter": "Push"}]},
                {"from": "Push", "to": "Idle", "duration": 0,
                 "conditions": [{"parameter": "Push", "when": "false"}]}]}]}}]})";
}

constexpr const char* kPush = "event:/Environment/OBJ_Ammo_Box_Push_Start";
constexpr const char* kImpact = "event:/Environment/OBJ_Ammo_Box_Impact";

TEST_F(Force, APushedCratePlaysItsPushSoundOncePerPushAndThudsOnceWhereItLands) {
    Make(Crate());
    EXPECT_FALSE(w->Object("Sparks").activeSelf());
    EXPECT_FALSE(w->Object("Glow").activeSelf());
    const int settled = OneShots(kImpact); // it met the ledge at the start
    EXPECT_EQ(settled, 1);
    auto& figure = w->Get<platform::Animator>("Figure");
    auto& scrape = w->Get<platform::AudioSource>("PushBox");
    scrape.Play();
    // The hero on the ledge left of the crate walks into it and pushes it.
    Put("Player", Vector3(3.5f, 3, 0));
    w->Step(5);
    EXPECT_FALSE(figure.GetBool("Push"));
    Hold(1);
    for (int i = 0; i < 60 && !figure.GetBool("Push"); ++i)
        w->Step();
    ASSERT_TRUE(figure.GetBool("Push"));
    EXPECT_FALSE(Footsteps());
    w->Step(3);
    EXPECT_EQ(Starts(kPush), 1);
    EXPECT_GT(Pos("Crate").x, 5.1f);
    // On until the crate tips over the ledge's end; it drops onto the floor: one thud.
    for (int i = 0; i < 150 && Pos("Crate").x < 9.6f; ++i)
        w->Step();
    Hold(-1); // he turns back at the ledge's end
    w->Step(30);
    EXPECT_LT(Pos("Crate").y, 1.6f);
    EXPECT_EQ(OneShots(kImpact), settled + 1);
    EXPECT_FALSE(figure.GetBool("Push"));
    EXPECT_TRUE(Footsteps());
    EXPECT_FALSE(scrape.isPlaying());
    EXPECT_EQ(Starts(kPush), 1);
    EXPECT_EQ(Stops(kPush), 1);
    // Lifted and dropped again without a push: no thud.
    Put("Crate", Vector3(14, 3, 0));
    w->Step(30);
    EXPECT_EQ(OneShots(kImpact), settled + 1);
}

TEST_F(Force, ACrateWithoutASoundBoxLeavesTheFootstepsAlone) {
    Make(Crate(""));
    w->Get<platform::AudioSource>("PushBox").Play();
    Put("Player", Vector3(3.5f, 3, 0));
    w->Step(5);
    Hold(1);
    w->Step(20);
    EXPECT_TRUE(w->Get<platform::Animator>("Figure").GetBool("Push"));
    EXPECT_TRUE(Footsteps());
    Hold(-1);
    w->Step(20);
    EXPECT_FALSE(w->Get<platform::Animator>("Figure").GetBool("Push"));
    EXPECT_TRUE(w->Get<platform::AudioSource>("PushBox").isPlaying());
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

TEST_F(Force, ThePushSoundStartsOnceInThePushStateWithTheHeroWithinReachAndStopsWithIt) {
    Make(Crate());
    auto& figure = w->Get<platform::Animator>("Figure");
    Put("Player", Vector3(-20, 1, 0));
    figure.SetBool("Push", true);
    w->Step(3);
    EXPECT_EQ(Starts(kPush), 0); // too far
    Put("Player", Vector3(0, 1, 0));
    w->Step(5);
    EXPECT_EQ(Starts(kPush), 1); // within 10: once
    figure.SetBool("Push", false);
    w->Step(2);
    EXPECT_EQ(Stops(kPush), 1);
    figure.SetBool("Push", true);
    w->Step(2);
    EXPECT_EQ(Starts(kPush), 2);
}

// A crate resting on the ground that a zone's trigger reaches.
std::string LooseCrate(float x) {
    return R"({"name": "Crate", "tag": "Pushable", "position": )" + At(x, 0.5f) + R"(, "components": [
            {"type": "Rigidbody", "mass": 1, "constraints": 120}, {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "ConstantForce"}]})";
}

TEST_F(Force, ACratePusherSendsACrateOffForGoodAndABoxRotatorTurnsItOneSmallStepPerEntry) {
    Make(Zone("Pusher", "cratePusher", 20, "", 2, true) + ", " + LooseCrate(30));
    Put("Crate", Vector3(20, 0.5f, 0));
    w->Step(2);
    EXPECT_EQ(Body("Crate").constraints, 0);
    EXPECT_EQ(w->Get<platform::ConstantForce>("Crate").force, Vector3(0, -70, -70));
    StepThroughBlackout();
    EXPECT_EQ(w->Get<platform::ConstantForce>("Crate").force, Vector3(0, -70, -70));
    EXPECT_LT(Pos("Crate").z, -1); // it slides toward the front

    Make(Zone("Rotator", "boxRotator", 20, "", 2, true) + ", " + LooseCrate(30));
    Body("Crate").constraints = All;
    auto angle = [&] {
        return Quaternion::Angle(Quaternion::identity(), w->Object("Crate").transform().rotation());
    };
    Put("Crate", Vector3(20, 0.5f, 0));
    w->Step(3);
    const float one = angle();
    EXPECT_GT(one, 5);
    EXPECT_LT(one, 40); // one step of factor 6 x 0.02, not the half turn
    w->Step(10);
    EXPECT_FLOAT_EQ(angle(), one); // staying inside turns no further
    Put("Crate", Vector3(30, 0.5f, 0));
    w->Step(2);
    Put("Crate", Vector3(20, 0.5f, 0));
    w->Step(2);
    EXPECT_GT(angle(), one + 5); // a second entry, a second step
    EXPECT_LT(angle(), 90);
}

} // namespace
