// The ambient crows and bird props on the real frame loop and physics: the crow that looks, pecks, flies
// off on a full fire axis and takes its pose from the hero's distance, with its idle call loop; the clip
// crow's swoop, shadow fades, ten-bullet death and self-removal; the two dead bodies and what removes
// them; the look-around delay after each respawn; the switch that brings objects in once its birds are
// gone; the trigger latch; and where the creatures level puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "creatures/BirdCollisions.h"
#include "creatures/BirdTimer.h"
#include "creatures/CrowActions.h"
#include "creatures/DeadCrow.h"
#include "creatures/EnableRoots.h"
#include "creatures/crowDead.h"
#include "creatures/destroyCrows.h"
#include "hero/lifeControl.h"
#include "hero/screenfaderInOut.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "tests/hero/DemoStart.h"

using platform::testing::InputDriver;
using platform::testing::World;

// A bird that removes its own object when anything touches it.
class RemovesItselfOnContact : public Behaviour {
public:
    void OnContactBegin(const platform::Contact&) override { platform::Destroy(&gameObject()); }
};
PLATFORM_REGISTER(RemovesItselfOnContact, platform::Behaviour)

namespace {

std::string Num(float v) {
    return platform::Json(v).dump();
}

std::string Scene(const std::string& objects) {
    return R"({"scene": "t", "objects": [)" + objects + "]}";
}

// Source-clip events of one object: "play", "stop" or "oneshot" of a clip, with their frames.
// The object is named by its own name, whatever it hangs under.
std::vector<int> ClipFrames(World& w, const std::string& object, const std::string& action,
                            const std::string& clip) {
    std::vector<int> frames;
    for (const auto& e : w.Events("audio.clip")) {
        const std::string path = e.data.value("object", "");
        const bool named = path == object || (path.size() > object.size() && path.ends_with("/" + object));
        if (named && e.data["action"] == action && e.data["clip"] == clip) frames.push_back(e.frame);
    }
    return frames;
}

// --- the looking, pecking and flying crow ---------------------------------------------------------------

// A crow `x` to the right of the hero (who stands at the origin), with extra CrowActions fields.
std::string Crow(const std::string& name, float x, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + Num(x) + R"(, 0, 0], "components": [
      {"type": "Animator", "controller": {"parameters": [{"name": "Hit"}, {"name": "LoopLook"},
        {"name": "Pecking"}, {"name": "Fly"}, {"name": "Attack"}],
        "layers": [{"name": "Base", "states": [{"name": "Sit"}]}]}},
      {"type": "AudioSource"},
      {"type": "CrowActions", "animator": ")" +
           name + R"(", "flyDir": "FlyTo", "wings": ")" + name +
           R"(/Wings", "crowIdleSound": "crow_idle", "crowAttack": "crow_attack")" + extra + R"(}],
      "children": [{"name": "Wings", "components": [{"type": "MeshRenderer", "shape": "cube"}]}]})";
}

std::string CrowScene(const std::string& crows) {
    return Scene(R"({"name": "Player", "tag": "Player"}, {"name": "FlyTo", "position": [0, 60, 0]}, )" +
                 crows);
}

struct Pose {
    bool attack, fly, look, wings;
};

Pose PoseOf(World& w, const std::string& crow) {
    const auto& a = w.Get<platform::Animator>(crow);
    return {a.GetBool("Attack"), a.GetBool("Fly"), a.GetBool("LoopLook"),
            w.Get<platform::Renderer>(crow + "/Wings").enabled()};
}

TEST(AmbientCrow, LooksOnceItsTimerHasPassedPecksAndFliesOffOnlyOnAFullFireAxisWithinFifty) {
    World w(CrowScene(Crow("Looker", 20) + "," + Crow("Pecker", 20, R"(, "pecking": true)") + "," +
                      Crow("Near", 49.5f) + "," + Crow("Far", 50.5f) + "," +
                      Crow("Enemy", 30, R"(, "enemy": true)")));
    auto look = [&](const char* crow) { return w.Get<platform::Animator>(crow).GetBool("LoopLook"); };
    w.Step();
    EXPECT_FALSE(w.Get<platform::Renderer>("Looker/Wings").enabled()); // hidden at start
    EXPECT_TRUE(w.Get<platform::Animator>("Pecker").GetBool("Pecking"));
    w.StepSeconds(0.9);
    EXPECT_FALSE(look("Looker"));
    w.StepSeconds(0.2);
    EXPECT_TRUE(look("Looker"));
    EXPECT_FALSE(look("Pecker"));
    EXPECT_FALSE(look("Enemy"));

    InputDriver in(w, InputDriver::Source::Device);
    in.HoldAxis("Trigger", 0.99f);
    w.Step(5);
    for (const char* crow : {"Looker", "Pecker", "Near", "Far", "Enemy"})
        EXPECT_FALSE(w.Get<CrowActions>(crow).flyoff) << crow;

    in.HoldAxis("Trigger", 1);
    const Vector3 before = w.Object("Looker").transform().position();
    w.Step();
    EXPECT_TRUE(w.Get<CrowActions>("Looker").flyoff);
    EXPECT_TRUE(w.Get<CrowActions>("Near").flyoff);
    EXPECT_FALSE(w.Get<CrowActions>("Far").flyoff);
    EXPECT_FALSE(w.Get<CrowActions>("Pecker").flyoff);
    EXPECT_FALSE(w.Get<CrowActions>("Enemy").flyoff);
    // It moves 2 × frame time of the way toward its point, in flight pose with its wings out.
    const Vector3 target(0, 60, 0);
    const Vector3 expected = before + (target - before) * (2 / 30.f);
    EXPECT_LT(Vector3::Distance(w.Object("Looker").transform().position(), expected), 1e-3f);
    EXPECT_TRUE(PoseOf(w, "Looker").fly);
    EXPECT_TRUE(PoseOf(w, "Looker").wings);
    EXPECT_EQ(w.Object("Pecker").transform().position(), Vector3(20, 0, 0));

    // Once off, it keeps going without the axis.
    in.HoldAxis("Trigger", 0);
    const float y = w.Object("Looker").transform().position().y;
    w.Step(10);
    EXPECT_GT(w.Object("Looker").transform().position().y, y + 5);
}

TEST(AmbientCrow, TakesItsPoseFromTheHerosDistanceWithTheNearRulesLast) {
    struct Case {
        const char* name;
        float x;
        const char* extra;
        Pose pose;
    };
    const std::vector<Case> cases = {
        {"Close", 9.5f, "", {true, false, false, true}},
        {"Middle", 30, "", {false, false, false, false}},
        {"Beyond", 45.5f, "", {false, false, true, false}},
        {"EnemyClose", 9.5f, R"(, "enemy": true)", {true, false, false, true}},
        {"EnemyInner", 10.5f, R"(, "enemy": true)", {false, true, false, true}},
        {"EnemyOuter", 44.5f, R"(, "enemy": true)", {false, true, false, true}},
        {"EnemyBeyond", 45.5f, R"(, "enemy": true)", {false, false, true, false}},
        {"PeckerClose", 9.5f, R"(, "pecking": true)", {true, false, false, true}},
        {"Dead", 5, R"(, "dead": true)", {false, false, false, true}},
    };
    std::string crows;
    for (const auto& c : cases)
        crows += (crows.empty() ? "" : ",") + Crow(c.name, c.x, c.extra);
    World w(CrowScene(crows));
    w.Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Pose p = PoseOf(w, c.name);
        EXPECT_EQ(p.attack, c.pose.attack);
        EXPECT_EQ(p.fly, c.pose.fly);
        EXPECT_EQ(p.look, c.pose.look);
        EXPECT_EQ(p.wings, c.pose.wings);
    }
    EXPECT_TRUE(w.Get<platform::Animator>("Dead").GetBool("Hit"));
    EXPECT_FALSE(w.Get<platform::Animator>("Close").GetBool("Hit"));
    // Past its timer the idle crow in the middle looks about; the enemy there never does.
    w.StepSeconds(1.5);
    EXPECT_TRUE(PoseOf(w, "Middle").look);
    EXPECT_FALSE(PoseOf(w, "EnemyInner").look);
}

TEST(AmbientCrow, CallsForOneSecondInEveryThreeUntilAnEnemyCrowTakesToTheAir) {
    World w(CrowScene(Crow("Idle", 30) + "," + Crow("Enemy", 20, R"(, "enemy": true)")));
    w.StepSeconds(7.5);
    const auto plays = ClipFrames(w, "Idle", "play", "crow_idle");
    const auto stops = ClipFrames(w, "Idle", "stop", "crow_idle");
    ASSERT_EQ(plays.size(), 3u);
    ASSERT_EQ(stops.size(), 3u);
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_NEAR(stops[i] - plays[i], 30, 1);
        if (i > 0) {
            EXPECT_NEAR(plays[i] - plays[i - 1], 90, 1);
        }
    }
    EXPECT_EQ(plays[0], 1);
    EXPECT_FALSE(w.Get<CrowActions>("Idle").canstartIdleCrow);
    EXPECT_EQ(w.Get<CrowActions>("Idle").RunningCount("IdleCrow"), 1);
    // The enemy's first frame starts the call, then stops the loop: the call plays out, its attack call
    // follows whenever the source falls silent, and the idle call never comes back.
    EXPECT_EQ(ClipFrames(w, "Enemy", "play", "crow_idle").size(), 1u);
    EXPECT_EQ(ClipFrames(w, "Enemy", "stop", "crow_idle").size(), 0u);
    EXPECT_GE(ClipFrames(w, "Enemy", "play", "crow_attack").size(), 4u);
    EXPECT_EQ(w.Get<CrowActions>("Enemy").RunningCount("IdleCrow"), 0);
}

// --- the clip crow
// ------------------------------------------------------------------------------------------

// The clip crow at (0, 10, 0), a carrier beside it, and the hero at (x, 0, 0).
std::string ClipCrowScene(float heroX, const std::string& extra = "") {
    const std::string effect =
        R"(, "active": false, "components": [{"type": "ParticleRenderer", "enabled": false,
        "materials": [{"color": [0, 0, 0, 0.5], "colors": [{"name": "_TintColor", "value": [1, 1, 1, 0.5]}]}]}]})";
    return Scene(R"({"name": "Player", "tag": "Player", "position": [)" + Num(heroX) + R"(, 0, 0]},
      {"name": "Carrier", "position": [0, 12, 0]},
      {"name": "Crow", "position": [0, 10, 0], "components": [
        {"type": "Rigidbody", "useGravity": false, "constraints": 126}, {"type": "SphereCollider", "radius": 0.5},
        {"type": "Animation", "playAutomatically": false, "clips": [{"name": "AttackStart"},
          {"name": "Fly", "wrapMode": "loop"}, {"name": "Death"}]},
        {"type": "AudioSource"},
        {"type": "BirdCollisions", "Hero": "Player", "Audio": "Crow", "Parent_to": "Carrier",
         "ShadowParticle": "Crow/Shadow", "ShadowP_Mat": "Crow/Shadow", "ShadowBlastParticle": "Crow/Blast",
         "ShadowDestroyParticle": "Crow/Destroy", "ShadowDestroyP_Mat": "Crow/Destroy",
         "CrowSound": "crow_attack", "CrowDeathSound": "crow_death")" +
                 extra + R"(}],
       "children": [{"name": "Shadow")" +
                 effect + R"(, {"name": "Blast")" + effect + R"(, {"name": "Destroy")" + effect + "]}");
}

// A ball named `name` thrown down onto the crow from just above it; the step after the hit takes it away.
void Throw(World& w, const std::string& name = "bullet_test") {
    auto* ball = GameObject::Create(name);
    ball->transform().SetPosition(w.Object("Crow").transform().position() + Vector3(0, 1.2f, 0));
    auto* body = ball->AddComponent<platform::Rigidbody>();
    body->useGravity = false;
    ball->AddComponent<platform::SphereCollider>()->radius = 0.2f;
    w.Step();
    body->SetVelocity(Vector3(0, -20, 0));
    w.Step(3);
    platform::Destroy(ball);
    w.Step();
}

float Alpha(GameObject& object, const char* property) {
    return object.Need<platform::Renderer>().material().GetColor(property).a;
}

// The clip crow's effects, found before anything moves them.
struct Effects {
    GameObject &shadow, &blast, &destroy;
    explicit Effects(World& w)
        : shadow(w.Object("Crow/Shadow")), blast(w.Object("Crow/Blast")), destroy(w.Object("Crow/Destroy")) {}
};

int Logged(World& w, const std::string& text) {
    int n = 0;
    for (const auto& e : w.Logs(platform::LogLevel::Info))
        n += e.message == text;
    return n;
}

TEST(ClipCrow, NoticesTheHeroWithinTwentyThenTakesOffOnItsCarrierASecondLaterAsItsShadowGrowsIn) {
    World w(ClipCrowScene(25)); // 26.9 away
    Effects fx(w);
    w.Step(10);
    auto& crow = w.Get<BirdCollisions>("Crow");
    EXPECT_FALSE(crow.start_attack);
    EXPECT_FLOAT_EQ(crow.Health, 100);
    w.Object("Player").transform().SetPosition(Vector3(17, 0, 0)); // 19.7 away
    w.Step();
    EXPECT_TRUE(crow.Attack_started);
    EXPECT_TRUE(w.Get<platform::Animation>("Crow").IsPlaying("AttackStart"));
    EXPECT_EQ(ClipFrames(w, "Crow", "oneshot", "crow_attack").size(), 1u);
    EXPECT_FLOAT_EQ(Alpha(fx.shadow, "_Color"), 0);
    EXPECT_FLOAT_EQ(Alpha(fx.shadow, "_TintColor"), 0);
    const int started = w.frame();
    while (!crow.Flying && w.frame() < started + 60)
        w.Step();
    // More than a second of physics time: the step clock runs in 0.02 s steps.
    EXPECT_NEAR(w.frame() - started, 31, 1);
    EXPECT_TRUE(w.Get<platform::Animation>("Crow").IsPlaying("Fly"));
    EXPECT_TRUE(fx.shadow.activeSelf());
    EXPECT_TRUE(fx.shadow.Need<platform::ParticleRenderer>().enabled());
    EXPECT_EQ(w.Object("Crow").transform().parent(), &w.Object("Carrier").transform());
    // The shadow grows in at 0.8 a second, on both of its colours.
    const float a0 = Alpha(fx.shadow, "_Color");
    w.Step(15);
    EXPECT_NEAR(Alpha(fx.shadow, "_Color") - a0, 0.4f, 1e-3f);
    EXPECT_NEAR(Alpha(fx.shadow, "_TintColor") - a0, 0.4f, 1e-3f);
    // Seen once: its call played only when it noticed him.
    EXPECT_EQ(ClipFrames(w, "Crow", "oneshot", "crow_attack").size(), 1u);
}

TEST(ClipCrow, DivingStraightDownItClosesOnTheHeroFacingHimAndStaysOffTheCarrier) {
    World w(ClipCrowScene(5, R"(, "Straigh_down": true)"));
    auto& crow = w.Get<BirdCollisions>("Crow");
    while (!crow.Flying && w.frame() < 60)
        w.Step();
    ASSERT_TRUE(crow.Flying);
    EXPECT_EQ(w.Object("Crow").transform().parent(), nullptr);
    const Vector3 hero(5, 0, 0);
    const Vector3 before = w.Object("Crow").transform().position();
    w.Step();
    const Transform& t = w.Object("Crow").transform();
    const Vector3 expected = before + (hero - before) * (3 / 30.f);
    EXPECT_LT(Vector3::Distance(t.position(), expected), 0.02f);
    EXPECT_GT(Vector3::Dot(t.forward(), (hero - t.position()).normalized()), 0.999f);
}

TEST(ClipCrow, NineBulletsWoundItTheTenthKillsItAndItRemovesItselfTwoSecondsLater) {
    World w(ClipCrowScene(100)); // far away: only the bullets wake it
    Effects fx(w);
    auto& crow = w.Get<BirdCollisions>("Crow");
    w.Step();
    // Only a ball of exactly that name counts, a copy's name included.
    Throw(w, "bullet_test(Clone)");
    EXPECT_FLOAT_EQ(crow.Health, 100);
    EXPECT_FALSE(crow.start_attack);
    // The first bullet starts its attack, with its call as the source's clip.
    Throw(w);
    EXPECT_FLOAT_EQ(crow.Health, 90);
    EXPECT_TRUE(crow.Attack_started);
    EXPECT_EQ(ClipFrames(w, "Crow", "play", "crow_attack").size(), 1u);
    for (int i = 2; i <= 9; ++i)
        Throw(w);
    EXPECT_FLOAT_EQ(crow.Health, 10);
    EXPECT_FALSE(crow.Died);
    EXPECT_EQ(ClipFrames(w, "Crow", "oneshot", "crow_attack").size(), 9u);
    ASSERT_TRUE(crow.Flying);
    ASSERT_NE(w.Object("Crow").transform().parent(), nullptr);

    Throw(w);
    EXPECT_TRUE(crow.Died);
    EXPECT_FLOAT_EQ(crow.Health, 0);
    EXPECT_EQ(Logged(w, "Bullet Collided"), 10);
    EXPECT_TRUE(w.Get<platform::Animation>("Crow").IsPlaying("Death"));
    EXPECT_EQ(w.Object("Crow").transform().parent(), nullptr);
    const auto& body = w.Get<platform::Rigidbody>("Crow");
    EXPECT_TRUE(body.useGravity);
    EXPECT_EQ(body.constraints, platform::Freeze::PositionZ);
    EXPECT_FALSE(fx.shadow.activeSelf());
    EXPECT_TRUE(fx.destroy.activeSelf());
    EXPECT_TRUE(fx.destroy.Need<platform::ParticleRenderer>().enabled());
    int deathCalls = 0;
    for (const auto& e : w.Events("audio.clip"))
        if (e.data["clip"] == "crow_death") {
            ++deathCalls;
            EXPECT_FLOAT_EQ(e.data["volume"].get<float>(), 4);
        }
    EXPECT_EQ(deathCalls, 1);
    EXPECT_LT(w.Object("Crow").transform().position().y, 10); // falling
    // Its blast shows once more than 0.1 s have passed since its death.
    int blast = w.frame();
    while (!fx.blast.activeSelf() && w.frame() < blast + 30)
        w.Step();
    EXPECT_TRUE(fx.blast.Need<platform::ParticleRenderer>().enabled());
    EXPECT_GT(w.time() - crow.time_stamp, 0.1);
    EXPECT_LT(w.time() - crow.time_stamp, 0.1 + 1.5 / 30);

    // Bullets after its death only call and wound it further.
    Throw(w);
    EXPECT_FLOAT_EQ(crow.Health, -10);
    EXPECT_EQ(ClipFrames(w, "Crow", "oneshot", "crow_attack").size(), 10u);
    EXPECT_EQ(ClipFrames(w, "Crow", "oneshot", "crow_death").size(), 1u);

    // Gone once more than two seconds of physics time have passed since its death.
    const float died = crow.time_stamp;
    Ref<GameObject> gone = &w.Object("Crow");
    while (gone && w.frame() < 400)
        w.Step();
    ASSERT_FALSE(gone);
    EXPECT_GT(w.time() - died, 2);
    EXPECT_LT(w.time() - died, 2.1);
}

TEST(ClipCrow, ItsDestroyEffectFadesInAndWithUnparentBlastTheEffectsOutliveIt) {
    World w(ClipCrowScene(100, R"(, "Unparent_blast": true, "MaxHealth": 10)"));
    Effects fx(w);
    w.Step();
    const float before = Alpha(fx.destroy, "_TintColor");
    Throw(w); // at 10, the first bullet kills
    auto& crow = w.Get<BirdCollisions>("Crow");
    ASSERT_TRUE(crow.Died);
    EXPECT_FALSE(crow.Flying); // dead before its flight began: it never takes off
    const float a = Alpha(fx.destroy, "_TintColor");
    EXPECT_GT(a, before);
    w.Step(10);
    EXPECT_NEAR(Alpha(fx.destroy, "_TintColor") - a, 0.8f * 10 / 30, 1e-3f);
    EXPECT_NEAR(Alpha(fx.destroy, "_Color") - a, 0.8f * 10 / 30, 1e-3f);
    EXPECT_EQ(fx.blast.transform().parent(), nullptr);
    // Past the second after its attack began, still there, it has not taken off.
    w.StepSeconds(1.2);
    ASSERT_NO_THROW(w.Object("Crow"));
    EXPECT_FALSE(crow.Flying);
    EXPECT_EQ(w.Object("Crow").transform().parent(), nullptr);
    w.StepSeconds(1.3);
    for (GameObject* effect_ : {&fx.blast, &fx.destroy}) {
        GameObject& effect = *effect_;
        EXPECT_EQ(effect.transform().parent(), nullptr);
        EXPECT_TRUE(effect.activeInHierarchy());
    }
    EXPECT_THROW(w.Object("Crow"), std::exception);
}

// --- the dead bodies and the look-around delay, on the creatures level -----------------------------------

// Steps until the respawn blackout begins, after a death request.
void DieAndWaitForTheBlackout(World& w) {
    w.Get<lifeControl>("Player").dieFall = true;
    for (int f = 0; f < 150 && !w.Get<lifeControl>("Player").noOneCanSee; ++f)
        w.Step();
    ASSERT_TRUE(w.Get<lifeControl>("Player").noOneCanSee);
}

TEST(DeadCrowBodies, TheFallenBodyLandsInItsFloorPoseAndIsGoneInTheRespawnBlackout) {
    auto w = herotest::CreaturesFrom(0);
    w->StepSeconds(2);
    Ref<GameObject> body = &w->Object("CrowBody");
    EXPECT_TRUE(w->Get<platform::Animator>("CrowBody").GetBool("HitFloor"));
    EXPECT_TRUE(w->Get<platform::Animator>("CrowBody").IsInState(0, "Landed"));
    DieAndWaitForTheBlackout(*w);
    w->Step();
    EXPECT_FALSE(body);
}

TEST(DeadCrowBodies, TheOlderBodyTumblesAwayFromTheHeroCallsOnceAndGoesOnlyWithTheOlderFader) {
    auto w = herotest::CreaturesFrom(0);
    Ref<GameObject> body = &w->Object("OlderCrowBody");
    auto& crow = w->Get<DeadCrow>("OlderCrowBody");
    w->Step(2); // the first frame's change reaches the body in the next physics step
    // A change of 1 along the hero-to-crow line (from about (0, 1, 0) to (-2, 6, 3)); its depth is frozen.
    const Vector3 v = w->Get<platform::Rigidbody>("OlderCrowBody").velocity();
    EXPECT_NEAR(v.x, -2 / std::sqrt(38.f), 0.03f);
    EXPECT_TRUE(crow.push);
    const Quaternion r0 = w->Object("OlderCrowBody").transform().rotation();
    int pushEnded = -1, rotateEnded = -1;
    for (int f = 0; f < 150; ++f) {
        w->Step();
        if (pushEnded < 0 && !crow.push) pushEnded = w->frame();
        if (rotateEnded < 0 && !crow.rotate) rotateEnded = w->frame();
    }
    // Counted from its first frame: 0.1 s, 0.6 s and 2.1 s.
    EXPECT_NEAR(pushEnded, 1 + 3, 1);
    EXPECT_NEAR(rotateEnded, 1 + 63, 1);
    std::vector<int> calls;
    for (const auto& e : w->Events("audio.oneshot"))
        if (e.data["path"] == "event:/Enemy/EMY_Crow_Death") calls.push_back(e.frame);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 1 + 18, 1);
    EXPECT_EQ(ClipFrames(*w, "OlderCrowBody", "stop", "crow_death").size(), 0u); // its source never played
    EXPECT_LT(Quaternion::Angle(r0, w->Object("OlderCrowBody").transform().rotation()), 180.f);
    EXPECT_GT(Quaternion::Angle(r0, w->Object("OlderCrowBody").transform().rotation()), 1.f);

    // The respawn blackout leaves it; the older fader's black takes it.
    DieAndWaitForTheBlackout(*w);
    w->Step(5);
    EXPECT_TRUE(body);
    w->StepSeconds(2);
    w->Get<screenfaderInOut>("screenfadeInOut").killPlayer = true;
    for (int f = 0; f < 200 && !w->Get<screenfaderInOut>("screenfadeInOut").isblack; ++f)
        w->Step();
    ASSERT_TRUE(w->Get<screenfaderInOut>("screenfadeInOut").isblack);
    w->Step();
    EXPECT_FALSE(body);
}

TEST(BirdLookout, LooksFromItsFirstFrameAndAgainOneSecondAfterEachBlackout) {
    auto w = herotest::CreaturesFrom(0);
    auto& animator = w->Get<platform::Animator>("LookoutCrow");
    w->Step();
    EXPECT_TRUE(animator.GetBool("LoopLook"));
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        DieAndWaitForTheBlackout(*w);
        // Through the blackout and the second after its last frame it leaves the bool alone.
        int lastDark = w->frame();
        int lookedAgain = -1;
        for (int f = 0; f < 200 && lookedAgain < 0; ++f) {
            animator.SetBool("LoopLook", false);
            w->Step();
            if (w->Get<lifeControl>("Player").noOneCanSee) lastDark = w->frame();
            if (animator.GetBool("LoopLook")) lookedAgain = w->frame();
        }
        ASSERT_GT(lookedAgain, 0);
        EXPECT_NEAR(lookedAgain - lastDark, 31, 2);
        EXPECT_NEAR(w->Get<BirdTimer>("LookoutCrow").birdTime,
                    w->time() - 1.f / 30 * (lookedAgain - lastDark) + 1, 0.1);
        w->StepSeconds(3);
    }
}

// --- the switch that brings objects in ------------------------------------------------------------------

std::string RootsScene(const std::string& birds, const std::string& more = "") {
    return Scene(R"({"name": "Switch", "components": [{"type": "EnableRoots", "Birds": [)" + birds +
                 R"(], "Roots": "Roots", "Crow_high": "CrowHigh"}]},
      {"name": "Roots", "active": false}, {"name": "CrowHigh", "active": false})" +
                 more);
}

TEST(BirdRoots, AnEmptyGroupBringsItsObjectsInAtOnce) {
    World w(RootsScene(""));
    w.Step();
    EXPECT_TRUE(w.Get<EnableRoots>("Switch").enabled);
    EXPECT_TRUE(w.Object("Roots").activeSelf());
    EXPECT_TRUE(w.Object("CrowHigh").activeSelf());
    // Done for good: objects switched off again stay off.
    w.Object("Roots").SetActive(false);
    w.Step();
    EXPECT_FALSE(w.Object("Roots").activeSelf());
}

TEST(BirdRoots, BirdsGoneInOneFrameOneDuringAContactCountTogetherOnceTheirRemovalIsDone) {
    // One bird drops onto a floor and removes itself in the contact callback; another is a clip crow
    // that removes itself after its death; a third is removed by hand in the frame of the contact.
    World w(RootsScene(R"("Dropper", "Crow", "Other")", R"(,
      {"name": "Floor", "position": [0, -1, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
      {"name": "Dropper", "position": [0, 3, 0], "components": [{"type": "Rigidbody"},
        {"type": "SphereCollider", "radius": 0.3}, {"type": "RemovesItselfOnContact"}]},
      {"name": "Other"},
      {"name": "Player", "tag": "Player", "position": [100, 0, 0]},
      {"name": "Crow", "position": [5, 10, 0], "components": [
        {"type": "Rigidbody", "useGravity": false, "constraints": 126}, {"type": "SphereCollider", "radius": 0.5},
        {"type": "Animation", "clips": [{"name": "AttackStart"}, {"name": "Fly"}, {"name": "Death"}]},
        {"type": "AudioSource"},
        {"type": "BirdCollisions", "Hero": "Player", "Audio": "Crow", "MaxHealth": 10, "Destroy_after": 0.5}]})"));
    Ref<GameObject> dropper = &w.Object("Dropper");
    Ref<GameObject> crow = &w.Object("Crow");
    Ref<GameObject> other = &w.Object("Other");
    const auto& roots = w.Object("Roots");
    Throw(w); // kills the crow; it goes half a second later
    while (crow && w.frame() < 100) {
        EXPECT_FALSE(roots.activeSelf());
        w.Step();
    }
    ASSERT_FALSE(crow);
    EXPECT_TRUE(dropper);
    // The dropper's fall ends in its own removal during the contact; the last bird goes by hand then.
    while (dropper.get() && !dropper->isRemoving() && w.frame() < 200) {
        EXPECT_FALSE(roots.activeSelf());
        w.Step();
    }
    ASSERT_TRUE(!dropper || dropper->isRemoving());
    platform::Destroy(other);
    EXPECT_FALSE(roots.activeSelf());
    w.Step();
    EXPECT_FALSE(dropper);
    EXPECT_FALSE(other);
    w.Step();
    EXPECT_TRUE(roots.activeSelf());
    EXPECT_TRUE(w.Object("CrowHigh").activeSelf());
    EXPECT_TRUE(w.Get<EnableRoots>("Switch").enabled);
}

// --- the trigger latch ------------------------------------------------------------------------------------

TEST(CrowBurner, OnlySomethingTaggedAsTheHeroRaisesIt) {
    World w(Scene(R"(
      {"name": "ByHero", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "destroyCrows"}]},
      {"name": "ByOther", "position": [10, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "destroyCrows"}]},
      {"name": "Hero", "tag": "Player", "position": [0, 3, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.3}]},
      {"name": "Stone", "position": [10, 3, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.3}]})"));
    w.StepSeconds(1.5);
    EXPECT_TRUE(w.Get<destroyCrows>("ByHero").burnCrows);
    EXPECT_FALSE(w.Get<destroyCrows>("ByOther").burnCrows);
    EXPECT_LT(w.Object("Stone").transform().position().y, -1); // it did fall through
}

// --- the creatures level's birds -------------------------------------------------------------------------

TEST(AmbientBirdsInTheLevel, SitAboveOrBehindThePathAtTheLevelsStartClearOfTheLetterBox) {
    auto w = herotest::CreaturesFrom(0);
    const std::vector<std::string> names = {
        "BirdBranch",  "AmbientCrow",   "AmbientCrowFlyTo", "PeckingCrow", "EnemyCrowHigh",
        "CrowBody",    "OlderCrowBody", "SwoopCarrier",     "SwoopCrow",   "ShotCrowPerch",
        "ShotCrow",    "bullet_test",   "BirdRootsSwitch",  "BirdRoots",   "CrowHigh",
        "LookoutCrow", "CrowBurner"};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const Vector3 p = w->Object(name).transform().position();
        if (name == "BirdRootsSwitch") continue; // holds no body and draws nothing
        EXPECT_GE(p.x, -18);
        EXPECT_LE(p.x, 8);
        EXPECT_TRUE(p.y >= 5 || p.z >= 2) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_TRUE(std::abs(p.x + 10) > 1.5f || p.y >= 5);
    }
    // The trigger on the path is out of the floor probe's way, and what can fall lands behind it.
    EXPECT_EQ(w->Object("CrowBurner").layer, 2);
    const auto& swoop = w->Get<BirdCollisions>("SwoopCrow");
    EXPECT_GT(Vector3::Distance(w->Object("SwoopCrow").transform().position(), Vector3(0, 1, 0)),
              swoop.notice_hero_dist); // it waits for the hero to come left
}

TEST(AmbientBirdsInTheLevel, ANumberTooLargeForItsFieldIsRefusedNamingTheFileAndThePlace) {
    World w;
    try {
        w.Load(CrowScene(Crow("Crow", 5, R"(, "startFlying": 1e39)")), "birds.json");
        FAIL() << "loaded";
    } catch (const platform::LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("birds.json"), std::string::npos) << what;
        EXPECT_NE(what.find("startFlying"), std::string::npos) << what;
    }
}

} // namespace
