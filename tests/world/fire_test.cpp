// Fire: the sheep lit by a fire pit sets the dead tree alight (it burns 4 s and falls) and burns down the
// wooden barrier once it has stayed 2 s in it (boulders released, planks fall); the world reset stands the
// tree up and puts the barrier's fire and its sound out. And the older fire sheep, pit and tree.
#include <gtest/gtest.h>

#include <string>

#include "creatures/sheepShenanigans.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/creatures/SheepScene.h"
#include "tests/hero/HazardScene.h"
#include "world/BurningTree.h"
#include "world/FireSheep.h"
#include "world/burnStuff.h"
#include "world/firePit.h"
#include "world/treeBurn.h"

namespace {

using platform::Rigidbody;

std::string Num(float v) {
    return platform::Json(v).dump();
}

std::string Emitter(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "position": [)" + Num(x) +
           R"(, 3, 2], "components": [{"type": "ParticleSystem"}]})";
}

// The puzzle sheep, resting on the ground at x (high above it when y says so).
std::string Sheep(float x, float y = 0.4f) {
    return sheeptest::Sheep(x, y);
}

// A fire pit over x = 20, the dead tree's volume under it on the ground, its trunk beside.
const std::string kTree = R"(
    {"name": "FirePit", "tag": "firePit", "position": [20, 6, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]}]},
    {"name": "Tree", "position": [20, 1.5, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 2]}, {"type": "AudioSource", "clip": "crackle"},
      {"type": "treeBurn", "treeanimator": "TreeMesh", "sheep": "SwimSheep", "treecollider": "TreeMesh/Trunk",
       "treefire1": "Flame1", "treefire2": "Flame2", "treefire3": "Flame3", "treefire4": "Flame4",
       "treesmoke": "Smoke", "treeBurnFall": "tree_fall"}]},
    {"name": "TreeMesh", "position": [23, 0, 2], "components": [
      {"type": "Animator", "controller": {"parameters": [{"name": "Fall"}]}}],
     "children": [{"name": "Trunk", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "size": [0.5, 6, 0.5]}]}]},
    )" + Emitter("Flame1", 23) +
                          "," + Emitter("Flame2", 23) + "," + Emitter("Flame3", 23) + "," +
                          Emitter("Flame4", 23) + "," + Emitter("Smoke", 23);

// The barrier's volume at x = 40; its planks and boulders stand behind the path at z = 1.5.
std::string Barrier() {
    std::string s = R"({"name": "Barrier", "position": [40, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 2]},
      {"type": "burnStuff", "PlankOne": "Plank1", "PlankTwo": "Plank2", "PlankThree": "Plank3", "PlankFour": "Plank4",
       "boulderOne": "Boulder1", "boulderTwo": "Boulder2", "boulderThree": "Boulder3", "boulderFour": "Boulder4",
       "flameOne": "BFlame1", "flameTwo": "BFlame2", "flameThree": "BFlame3", "flameFour": "BFlame4"}]})";
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        s += R"(, {"name": "Plank)" + n + R"(", "position": [)" + Num(38.5f + i) + R"(, 3, 3], "components": [
            {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.3, 4, 0.3]}]})";
        s += R"(, {"name": "Boulder)" + n + R"(", "position": [)" + Num(38.5f + i) +
             R"(, 5.5, 3], "components": [
            {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.4}]})";
        s += "," + Emitter("BFlame" + n, 40);
    }
    return s;
}

class Fire : public hazardtest::Level {
protected:
    sheepShenanigans& sheep() { return w->Get<sheepShenanigans>("SwimSheep"); }
    treeBurn& tree() { return w->Get<treeBurn>("Tree"); }
    burnStuff& barrier() { return w->Get<burnStuff>("Barrier"); }
    bool Emitting(const std::string& name) { return w->Get<platform::ParticleSystem>(name).emissionEnabled; }
    Rigidbody& body(const std::string& name) { return w->Get<Rigidbody>(name); }
    void Put(const std::string& name, float x, float y) {
        w->Object(name).transform().SetPosition(Vector3(x, y, 0));
        body(name).SetVelocity(Vector3::zero());
    }
    int Starts(const std::string& path) {
        int n = 0;
        for (const auto& e : w->Events("audio.start"))
            n += e.data["path"] == path;
        return n;
    }
    int FadedStops(const std::string& path) {
        int n = 0;
        for (const auto& e : w->Events("audio.stop"))
            n += e.data["path"] == path && e.data["fadeOut"] == true;
        return n;
    }
    // Darkens the overlay at once and steps until the blackout is over.
    void Blackout() {
        w->Get<platform::ScreenTexture>("BlackOut").color.a = 1;
        w->Step();
        ASSERT_TRUE(life().noOneCanSee);
        for (int i = 0; i < 90 && life().noOneCanSee; ++i)
            w->Step();
    }
};

constexpr const char* kTreeSound = "event:/Environment/ENV_Tree_Fall";
constexpr const char* kWoodSound = "event:/Environment/ENV_Dead_Sheep_On_Fire_Start";

TEST_F(Fire, TheSheepFallingThroughTheFirePitSetsTheTreeAlightAndItFallsFourSecondsLater) {
    Build(kTree + "," + Sheep(20, 8));
    EXPECT_FALSE(Emitting("Flame1"));
    EXPECT_FALSE(Emitting("Smoke"));
    // Through the pit it catches fire, then lands in the tree's volume.
    for (int i = 0; i < 60 && tree().RunningCount("BurningTree") == 0; ++i)
        w->Step();
    ASSERT_EQ(tree().RunningCount("BurningTree"), 1);
    EXPECT_TRUE(sheep().onFire);
    EXPECT_EQ(Starts(kTreeSound), 1);
    for (const char* e : {"Flame1", "Flame2", "Flame3", "Flame4", "Smoke"})
        EXPECT_TRUE(Emitting(e)) << e;
    EXPECT_EQ(w->Object("SwimSheep").tag, "Untagged");
    EXPECT_FALSE(tree().canPlayBurnTree);
    auto& fall = w->Get<platform::Animator>("TreeMesh");
    w->StepSeconds(3.9);
    EXPECT_FALSE(fall.GetBool("Fall"));
    EXPECT_TRUE(w->Object("TreeMesh/Trunk").activeSelf());
    w->StepSeconds(0.2);
    EXPECT_TRUE(fall.GetBool("Fall"));
    EXPECT_FALSE(w->Object("TreeMesh/Trunk").activeSelf());
    // 4.7 s after the fall its sound fades out.
    w->StepSeconds(4.6);
    EXPECT_EQ(FadedStops(kTreeSound), 0);
    w->StepSeconds(0.2);
    EXPECT_EQ(FadedStops(kTreeSound), 1);
    EXPECT_EQ(tree().RunningCount("BurningTree"), 0);
}

TEST_F(Fire, AnUnlitSheepLeavesTheTreeAloneAndWaterPutsTheSheepOut) {
    Build(kTree + "," + Sheep(20, 3) +
          R"(, {"name": "Pond", "tag": "Water", "position": [60, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 2]}]})");
    w->Step(30);
    EXPECT_FALSE(sheep().onFire);
    EXPECT_EQ(tree().RunningCount("BurningTree"), 0);
    EXPECT_EQ(Starts(kTreeSound), 0);
    sheep().onFire = true;
    Put("SwimSheep", 60, 1);
    w->Step(3);
    EXPECT_FALSE(sheep().onFire);
}

TEST_F(Fire, ADeathFiveSecondsAfterTheTreeWasLitStandsItUpAndPutsItsFireAndSoundOut) {
    Build(kTree + "," + Sheep(20, 8));
    for (int i = 0; i < 60 && tree().RunningCount("BurningTree") == 0; ++i)
        w->Step();
    w->StepSeconds(5);
    ASSERT_TRUE(w->Get<platform::Animator>("TreeMesh").GetBool("Fall"));
    Blackout();
    EXPECT_EQ(tree().RunningCount("BurningTree"), 0);
    EXPECT_FALSE(w->Get<platform::Animator>("TreeMesh").GetBool("Fall"));
    EXPECT_TRUE(w->Object("TreeMesh/Trunk").activeSelf());
    for (const char* e : {"Flame1", "Flame2", "Flame3", "Flame4", "Smoke"})
        EXPECT_FALSE(Emitting(e)) << e;
    EXPECT_EQ(w->Object("SwimSheep").tag, "Pickup");
    EXPECT_TRUE(tree().canPlayBurnTree);
    EXPECT_EQ(FadedStops(kTreeSound), 1);
    EXPECT_EQ(w->Get<platform::AudioSource>("Tree").clip, "tree_fall");
    EXPECT_FALSE(w->Get<platform::AudioSource>("Tree").isPlaying());
    // The stopped sequence does not come back to end its sound again in the new life.
    w->StepSeconds(5);
    EXPECT_EQ(FadedStops(kTreeSound), 1);
}

TEST_F(Fire, ABurningSheepThatStaysBurnsTheBarrierDownReleasingBouldersAndPlanks) {
    Build(Barrier() + "," + Sheep(60));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(body("Plank" + std::to_string(i)).isKinematic);
        EXPECT_EQ(body("Plank" + std::to_string(i)).constraints, 126);
        EXPECT_EQ(body("Boulder" + std::to_string(i)).constraints, 126);
    }
    sheep().onFire = true;
    Put("SwimSheep", 40, 0.4f);
    w->Step(2);
    EXPECT_TRUE(barrier().burnWood);
    EXPECT_EQ(barrier().mySheep.get(), &w->Object("SwimSheep"));
    EXPECT_TRUE(barrier().canStop);
    w->StepSeconds(1.9);
    EXPECT_EQ(Starts(kWoodSound), 0);
    w->StepSeconds(0.2);
    EXPECT_EQ(Starts(kWoodSound), 1);
    EXPECT_FALSE(barrier().canStop);
    EXPECT_TRUE(Emitting("BFlame1") && Emitting("BFlame4"));
    w->StepSeconds(4);
    EXPECT_EQ(body("Boulder1").constraints, 104);
    EXPECT_EQ(body("Boulder2").constraints, 106);
    EXPECT_EQ(body("Boulder3").constraints, 104);
    EXPECT_EQ(body("Boulder4").constraints, 104);
    EXPECT_TRUE(body("Plank1").isKinematic);
    w->StepSeconds(0.25);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(body("Plank" + std::to_string(i)).isKinematic);
        EXPECT_EQ(body("Plank" + std::to_string(i)).constraints, 8);
    }
    w->StepSeconds(1);
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Environment/OBJ_Falling_Rocks"), 1);
    EXPECT_LT(w->Object("Plank1").transform().position().y, 2.9); // falling
    w->StepSeconds(1);
    EXPECT_FALSE(Emitting("BFlame1"));
    EXPECT_EQ(FadedStops(kWoodSound), 1);
}

TEST_F(Fire, TakingTheSheepOutInItsFirstTwoSecondsCallsTheBurnOffAndLaterChangesNothing) {
    for (const float out : {1.5f, 2.5f}) {
        SCOPED_TRACE(out);
        Build(Barrier() + "," + Sheep(60));
        sheep().onFire = true;
        Put("SwimSheep", 40, 0.4f);
        w->StepSeconds(out);
        Put("SwimSheep", 60, 0.4f);
        w->StepSeconds(8);
        const bool burnt = out > 2;
        EXPECT_EQ(Starts(kWoodSound), burnt ? 1 : 0);
        EXPECT_EQ(body("Boulder2").constraints, burnt ? 106 : 126);
        EXPECT_EQ(body("Plank1").isKinematic, !burnt);
        EXPECT_EQ(barrier().canBurnWood, !burnt);
    }
}

TEST_F(Fire, ASheepCatchingFireInsideTheBarrierBurnsItOnlyWhenItEntersAgain) {
    Build(Barrier() + "," + Sheep(40));
    w->Step(5);
    sheep().onFire = true;
    w->StepSeconds(4);
    EXPECT_FALSE(barrier().burnWood);
    EXPECT_EQ(Starts(kWoodSound), 0);
    Put("SwimSheep", 60, 0.4f);
    w->Step(3);
    Put("SwimSheep", 40, 0.4f);
    w->StepSeconds(2.2);
    EXPECT_EQ(Starts(kWoodSound), 1);
}

TEST_F(Fire, ADeathWhileTheBarrierBurnsStopsItsFireSoundWithAFadeAndReArmsIt) {
    Build(Barrier() + "," + Sheep(60));
    sheep().onFire = true;
    Put("SwimSheep", 40, 0.4f);
    w->StepSeconds(3); // the sound started at 2 s; the sequence would stop it at 8.2 s
    ASSERT_EQ(Starts(kWoodSound), 1);
    Put("SwimSheep", 60, 0.4f);
    Blackout();
    EXPECT_EQ(barrier().RunningCount("BurnIt"), 0);
    EXPECT_FALSE(Emitting("BFlame1"));
    EXPECT_TRUE(barrier().canBurnWood);
    EXPECT_FALSE(barrier().burnWood);
    // Put out with the flames, faded, once, and silent in the new life.
    EXPECT_EQ(FadedStops(kWoodSound), 1);
    EXPECT_NE(barrier().woodBurnSound.playbackState(), platform::PlaybackState::Playing);
    w->StepSeconds(6);
    EXPECT_EQ(FadedStops(kWoodSound), 1);
    EXPECT_EQ(Starts(kWoodSound), 1);
}

// The older generation: a sheep that carries its own fire, the pit it kindles and the tree it fells.
std::string OlderSheep(float x) {
    return R"({"name": "OldSheep", "tag": "Pickup", "position": [)" + Num(x) + R"(, 0.4, 0], "components": [
        {"type": "Rigidbody", "constraints": 120}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
        {"type": "FireSheep", "sheepsfire01": "SFlame1", "sheepsfire02": "SFlame2", "sheepsfire03": "SFlame3",
         "sheeplight": "OldSheep/Glow", "firePit": "OldPit"}],
      "children": [{"name": "Glow", "components": [{"type": "Light"}]}]},
    )" + Emitter("SFlame1", x) +
           "," + Emitter("SFlame2", x) + "," + Emitter("SFlame3", x) + R"(,
    {"name": "Kindling", "tag": "firePit", "position": [20, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
    {"name": "OldPit", "tag": "firePitonoff", "position": [30, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "firePit", "firepitfire01": "PFlame1", "firepitfire02": "PFlame2", "firepitLight": "OldPit/Glow",
       "firesheep": "OldSheep"}],
      "children": [{"name": "Glow", "components": [{"type": "Light"}]}]},
    )" + Emitter("PFlame1", 30) +
           "," + Emitter("PFlame2", 30) + R"(,
    {"name": "OldTree", "position": [50, 1.5, 0], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "isTrigger": true, "size": [2, 3, 2]},
      {"type": "BurningTree", "flameSheep": "OldSheep", "treeflame01": "TFlame1", "treeflame02": "TFlame2",
       "treeflame03": "TFlame3"}]},
    )" + Emitter("TFlame1", 50) +
           "," + Emitter("TFlame2", 50) + "," + Emitter("TFlame3", 50) + R"(,
    {"name": "OldPond", "tag": "Water", "position": [70, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]})";
}

class OlderFire : public Fire {
protected:
    FireSheep& old() { return w->Get<FireSheep>("OldSheep"); }
    bool Lit() {
        return old().sheepislit && Emitting("SFlame1") && w->Get<platform::Light>("OldSheep/Glow").enabled();
    }
    bool Out() {
        return !old().sheepislit && !Emitting("SFlame1") &&
               !w->Get<platform::Light>("OldSheep/Glow").enabled();
    }
    void Visit(float x) {
        Put("OldSheep", x, 0.4f);
        w->Step(3);
        Put("OldSheep", 90, 0.4f);
        w->Step(3);
    }
};

TEST_F(OlderFire, LeavingTheFirePitLightsTheSheepFor22SecondsAndWaterPutsItOutAtOnce) {
    Build(OlderSheep(90));
    EXPECT_TRUE(Out());
    // The pit's kindling volume, while the pit is unlit: nothing.
    Visit(30);
    EXPECT_TRUE(Out());
    Visit(20);
    EXPECT_TRUE(Lit());
    w->StepSeconds(21.5);
    EXPECT_TRUE(Lit());
    w->StepSeconds(0.6);
    EXPECT_TRUE(Out());
    Visit(20);
    Put("OldSheep", 70, 0.4f);
    w->Step(3);
    EXPECT_TRUE(Out());
}

TEST_F(OlderFire, TheLitSheepKindlesThePitForGoodAndLeavingItLightsTheSheepAgain) {
    Build(OlderSheep(90));
    EXPECT_FALSE(w->Get<firePit>("OldPit").firepitislit);
    EXPECT_FALSE(w->Get<platform::Light>("OldPit/Glow").enabled());
    Visit(20);
    Visit(30);
    EXPECT_TRUE(w->Get<firePit>("OldPit").firepitislit);
    EXPECT_TRUE(Emitting("PFlame1") && Emitting("PFlame2"));
    EXPECT_TRUE(w->Get<platform::Light>("OldPit/Glow").enabled());
    w->StepSeconds(23);
    ASSERT_TRUE(Out());
    Visit(30); // the lit pit's volume lights it
    EXPECT_TRUE(Lit());
    EXPECT_TRUE(w->Get<firePit>("OldPit").firepitislit);
}

TEST_F(OlderFire, TheTreeFallsTwoSecondsAfterTheLitSheepsLastTouchEvenWhenWaterPutItsFlamesOut) {
    Build(OlderSheep(90));
    auto& tree = w->Get<Rigidbody>("OldTree");
    EXPECT_EQ(tree.constraints, 126);
    EXPECT_EQ(tree.interpolation, 1);
    Visit(20);
    Put("OldSheep", 50, 0.4f);
    w->StepSeconds(1);
    EXPECT_TRUE(Emitting("TFlame1"));
    Put("OldSheep", 90, 0.4f);
    w->Step(2);
    // Water in the tree's volume puts the flames out; the fall stays due.
    w->Object("OldPond").transform().SetPosition(Vector3(50, 1, 0));
    w->Step(3);
    EXPECT_FALSE(Emitting("TFlame1"));
    EXPECT_EQ(tree.constraints, 126);
    w->StepSeconds(2);
    EXPECT_EQ(tree.constraints, 98);
    EXPECT_TRUE(w->Logged("COUNTERWORKED"));
}

} // namespace
