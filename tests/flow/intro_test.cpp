// The new game's intro fall and the level's story triggers, through the real frame loop: the fall and its
// landing sound, the locks it holds, the glide, the wake-up's steps and their times, the hand-over to the
// movement tutorial; the sister scene removed and the double-jump poster shown after a checkpoint, and the
// sign that shows its texts while the hero stands in it.
#include <gtest/gtest.h>

#include "flow/corvelFall.h"
#include "flow/pauseMenu.h"
#include "hero/Checkpoint.h"
#include "hero/GunControl.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "mobile/MoveTutorial.h"
#include "platform/anim/Animator.h"
#include "platform/render/Renderer.h"
#include "tests/flow/LevelScene.h"

using namespace leveltest;
using platform::Preferences;

namespace {

class Intro : public Level {
protected:
    GameObject* introObject() { return GameObject::Find("IntroSequence(Clone)"); }
    corvelFall& intro() { return world->Get<corvelFall>("IntroSequence(Clone)"); }
    playerStopper& locks() { return world->Get<playerStopper>("Player"); }
    bool Locked() { return locks().disableInput && locks().disableJump && locks().disableShoot; }
    platform::Animator& rig() { return world->Get<platform::Animator>("Player/Corvel_Loops_JNT_Baked_v01"); }
    bool Active(const std::string& path) { return world->Object(path).activeSelf(); }
    int LandSounds() { return hazardtest::OneShots(*world, "event:/Corvel/Corvel_Intro_Land"); }
};

TEST_F(Intro, TheFallLandsWakesUpAndHandsOverInItsStepsAndTimes) {
    Start([] {});
    world->Step(1);
    ASSERT_NE(introObject(), nullptr);
    EXPECT_FALSE(Active("Chapter01")); // hidden as soon as the intro exists
    world->Step(1);
    // The first frame of the fall: the landing sound already, the cameras and controls switched.
    EXPECT_EQ(LandSounds(), 1);
    EXPECT_FALSE(Active("mainCamera"));
    EXPECT_FALSE(Active("controlsAllGrp"));
    EXPECT_TRUE(world->Get<GunControl>("SHOOT").disablePointers);
    EXPECT_TRUE(world->Get<pauseMenu>("PauseMenu").disablePause);
    EXPECT_TRUE(world->Get<GunControl>("SHOOT").overrideNoOneCanSee);
    // 150 units a second, straight down.
    const float y0 = introObject()->transform().position().y;
    world->Step(3);
    EXPECT_TRUE(Locked()); // from the second frame of the fall on
    EXPECT_NEAR(introObject()->transform().position().y, y0 - 3 * 150.f / 30, 1e-3);
    EXPECT_LT(world->Get<platform::Renderer>("IntroSequence(Clone)/IntroCamera/Black").material().color.a, 1);

    // Below 180 the figure goes, the wake-up begins and the glide takes over.
    while (!intro().segmentTwo)
        world->Step(1);
    const double wake = world->time();
    EXPECT_FALSE(Active("IntroSequence(Clone)/Figure/FigureMesh"));
    EXPECT_TRUE(rig().GetBool("wakeUp"));
    EXPECT_FALSE(world->Get<GunControl>("SHOOT").overrideNoOneCanSee);
    EXPECT_FALSE(intro().segmentOne);
    EXPECT_EQ(LandSounds(), 1);

    // Each step at its time: 2 s, then 2.4 s, then 2 s.
    struct Step {
        double at;
        std::function<bool()> done;
        const char* what;
    };
    const Step steps[] = {
        {2.0,
         [&] {
             return Active("mainCamera") && Active("Chapter01") && rig().GetBool("standUp") &&
                    !rig().GetBool("wakeUp") && !Active("IntroSequence(Clone)/IntroCamera");
         },
         "stands up under the game camera"},
        {4.4,
         [&] {
             return !Locked() && !world->Get<GunControl>("SHOOT").disablePointers &&
                    !world->Get<pauseMenu>("PauseMenu").disablePause && Active("controlsAllGrp");
         },
         "gets control"},
        {6.4, [&] { return world->Get<Zorvik::MoveTutorial>("MoveTutorial")._inTutorial; },
         "tutorial started"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        while (world->time() < wake + s.at - 0.1)
            world->Step(1);
        EXPECT_FALSE(s.done());
        while (world->time() < wake + s.at + 0.05)
            world->Step(1);
        EXPECT_TRUE(s.done());
    }
    world->Step(1);
    EXPECT_EQ(introObject(), nullptr); // gone at the end
    EXPECT_TRUE(world->Logs(platform::LogLevel::Error).empty());
}

TEST_F(Intro, TheGlideEasesTheIntroAndItsCameraToTheLandingPlace) {
    Start([] {});
    world->Step(2);
    while (!intro().segmentTwo)
        world->Step(1);
    world->StepSeconds(1.9);
    const Vector3 p = introObject()->transform().position();
    ExpectNear(p, corvelFall::LANDING, 1.f);
    const Vector3 cam = world->Object("IntroSequence(Clone)/IntroCamera").transform().position();
    EXPECT_NEAR(cam.x, p.x, 0.5f);
    EXPECT_NEAR(cam.z, -280, 1.f);
}

TEST_F(Intro, NothingHandsTheHeroHisControlsBackDuringTheFallNotEvenADeath) {
    Options o;
    o.introHeight = 1000; // a long fall: about 5.5 s
    Start([] {}, o);
    world->Step(2);
    world->Get<lifeControl>("Player").dieFall = true;
    int dark = 0;
    while (intro().segmentOne) {
        locks().disableInput = false; // whoever tries, the next frame locks again
        world->Step(1);
        ASSERT_TRUE(Locked());
        ASSERT_TRUE(world->Get<GunControl>("SHOOT").disablePointers);
        // Until the wake-up begins, in the frame the fall passes 180.
        if (intro().segmentOne) {
            ASSERT_TRUE(world->Get<GunControl>("SHOOT").overrideNoOneCanSee);
        }
        if (world->Get<lifeControl>("Player").noOneCanSee) ++dark;
    }
    EXPECT_GT(dark, 0); // the blackout came and went during the fall
}

TEST_F(Intro, WithoutAMovementTutorialOnlyTheTutorialStartIsSkipped) {
    Options o;
    o.loader = R"(, "moveTutor": null)";
    Start([] {}, o);
    world->StepSeconds(9);
    EXPECT_EQ(introObject(), nullptr);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(world->Get<Zorvik::MoveTutorial>("MoveTutorial")._inTutorial);
    EXPECT_TRUE(world->Logs(platform::LogLevel::Error).empty());
}

// The level continued at x = 0, with a checkpoint at x = 10 and the story objects tied to it.
class Story : public Level {
protected:
    void StartStory() {
        Options o;
        o.extra = R"([
          {"name": "CheckPoint5", "tag": "Respawn", "position": [10, 1, 0],
           "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 6, 6]}, {"type": "Checkpoint"}]},
          {"name": "OlraScene", "components": [{"type": "olraSceneDeactivator", "myCheck": "CheckPoint5"}]},
          {"name": "Instruction", "components": [{"type": "dblJumpInstruction", "myCheckpoint": "CheckPoint5",
                                                  "myPoster": "Poster"}]},
          {"name": "Poster"},
          {"name": "Sign", "position": [-20, 1, 0],
           "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "DemoTextFade"}],
           "children": [{"name": "Line1", "components": [{"type": "MeshRenderer"}]},
                        {"name": "Line2", "components": [{"type": "MeshRenderer"}]}]},
          {"name": "Probe", "tag": "raycastDetector", "position": [-60, 1, 0],
           "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                          {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]}])";
        Start([] { Continue(Vector3(0, 1, 0)); }, o);
    }
    void HeroTo(float x) {
        world->Object("Player").transform().SetPosition(Vector3(x, 1, 0));
        world->Step(3);
    }
    bool TextsShown() {
        return world->Get<platform::Renderer>("Sign/Line1").enabled() &&
               world->Get<platform::Renderer>("Sign/Line2").enabled();
    }
    bool TextsHidden() {
        return !world->Get<platform::Renderer>("Sign/Line1").enabled() &&
               !world->Get<platform::Renderer>("Sign/Line2").enabled();
    }
};

TEST_F(Story, PassingTheCheckpointRemovesTheSisterSceneAndShowsThePoster) {
    StartStory();
    world->Step(3);
    EXPECT_NE(GameObject::Find("OlraScene"), nullptr);
    EXPECT_FALSE(world->Object("Poster").activeSelf());
    HeroTo(10);
    EXPECT_TRUE(world->Get<Checkpoint>("CheckPoint5").playerEntered);
    EXPECT_EQ(GameObject::Find("OlraScene"), nullptr);
    EXPECT_TRUE(world->Object("Poster").activeSelf());
    HeroTo(0);
    EXPECT_TRUE(world->Object("Poster").activeSelf()); // the checkpoint stays passed
    world->Get<Checkpoint>("CheckPoint5").playerEntered = false;
    world->Step(1);
    EXPECT_FALSE(world->Object("Poster").activeSelf()); // shown exactly while it is
}

TEST_F(Story, TheSignShowsItsTextsWhileTheHerosBodyIsInsideAndIgnoresTheProbe) {
    StartStory();
    EXPECT_TRUE(TextsHidden());
    world->Object("Probe").transform().SetPosition(Vector3(-20, 1, 0));
    world->Step(3);
    EXPECT_TRUE(TextsHidden()); // the hero probe alone changes nothing
    HeroTo(-20);
    EXPECT_TRUE(TextsShown());
    HeroTo(0);
    EXPECT_TRUE(TextsHidden());
}

} // namespace
