// The title scene as the player meets it: the wait for the cloud read and its outcomes, the logo sequence,
// new game with and without a save, continue, chapter select, the level's load behind the progress bar,
// the title intro and its skip, the rating countdown, the expansion check, and what the title leaves
// behind when it goes.
#include <gtest/gtest.h>

#include "SourceDir.h"
#include "flow/corvelFall.h"
#include "flow/gameLoader.h"
#include "flow/pauseMenu.h"
#include "mobile/DataSyncWatcher.h"
#include "mobile/DetectEscapeKey.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/MobileStore.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenTexture.h"
#include "platform/ui/Text.h"
#include "tests/flow/TitleFixture.h"
#include "tests/hero/HazardScene.h"

using namespace titletest;
using platform::Preferences;
using Zorvik::SavedGameData;
using Zorvik::SyncSavedGameData;

namespace {

// A save of the player's: a checkpoint passed in chapter 2 of the demo level.
void SavedAt(float x) {
    // The canload key makes the title treat the position as a save. Chapter keys count from 0, so
    // Chapter_0 and Chapter_1 are the buttons Chapter1Btn and Chapter2Btn.
    Preferences::SetInt("canload", 1);
    Preferences::SetFloat("x", x);
    Preferences::SetFloat("y", 1);
    Preferences::SetFloat("z", 0);
    Preferences::SetInt("Chapter_0_Unlocked", 1);
    Preferences::SetInt("Chapter_1_Unlocked", 1);
}

// Buttons count from 1 and keys from 0, so Chapter_5_Unlocked shows up at index 5, which is
// Chapter6Btn. It reads each button's own flag, so the result holds while the chapter group around
// them is closed.
std::vector<bool> ChapterButtons(World& w) {
    std::vector<bool> shown;
    for (int i = 1; i <= 7; ++i)
        shown.push_back(w.Object("StartES/chapterGrp/Chapter" + std::to_string(i) + "Btn").activeSelf());
    return shown;
}

// One way for the cloud read to end. The seeding function may be empty, but script is called
// without a check and so must be set.
struct CloudCase {
    const char* what;
    std::function<void(Title&)> cloud; // before the run: a seeded cloud record
    std::function<void(Title&)> script;
    const char* step;   // "cloudLoaded" or "cloudFailed"
    const char* status; // of a failure
    double seconds;     // about how long the wait takes
};

class CloudWait : public Title, public ::testing::WithParamInterface<CloudCase> {};

// Follows one title visit from the mask through the outcome and the logos to the menu. Success and
// failure take the same path after the mask lifts, so a failed read costs the player the wait but
// not the menu.
TEST_P(CloudWait, TheMaskLiftsOnTheOutcomeAndTheMenuFollowsTheLogos) {
    const CloudCase& c = GetParam();
    // Calling an empty std::function throws, hence the check. The record is seeded before the run
    // because the title begins to read as soon as it opens.
    if (c.cloud) c.cloud(*this);
    Run([&] { c.script(*this); });
    world->Step(1);
    EXPECT_TRUE(Active("MaskCanvas/loadingMask"));
    EXPECT_FALSE(Active("LogoCanvas/yostel"));
    EXPECT_EQ(TitleSteps("cloudWait").size(), 1u);
    // Nothing of the menu answers behind the mask.
    Press("StartES/mainMenu/ContinueBtn");
    // The press on Continue above must leave no trace, since the keys could still be replaced by
    // the cloud's answer at this point.
    EXPECT_EQ(TitleSteps("levelLoad").size(), 0u);
    // The limit is the expected wait at 30 frames a second plus 60 spare frames: 15 s gives 450 +
    // 60 = 510 steps.
    ASSERT_TRUE(StepUntil([&] { return !TitleSteps(c.step).empty(); }, int(c.seconds * 30) + 60));
    const double lifted = world->time();
    // Measured on the unscaled clock from the start of the run, so it covers the whole wait and
    // not just the part after the first step.
    EXPECT_NEAR(Time::unscaledTime(), c.seconds, 0.5);
    // Successful cases leave the status empty, and then there is nothing to compare.
    if (*c.status) {
        EXPECT_EQ(TitleSteps(c.step)[0].data["status"], c.status);
    }
    EXPECT_FALSE(Active("MaskCanvas/loadingMask"));
    EXPECT_TRUE(Active("LogoCanvas/yostel"));
    EXPECT_FALSE(Active("StartES"));
    ASSERT_TRUE(WaitForMenu());
    EXPECT_NEAR(world->time() - lifted, 9.5, 0.1); // 2 + 2 + 2.5 + 3 s of logos
    // The logos have faded out; the menu is up.
    EXPECT_LT(world->Get<platform::Text>("LogoCanvas/yostel").color.a, 0.2f);
    EXPECT_LT(world->Get<platform::Text>("LogoCanvas/zorvik").color.a, 0.2f);
    EXPECT_TRUE(world->Get<Zorvik::DetectEscapeKey>("EscapeDetector")._canDetect);
    EXPECT_TRUE(world->Logs(platform::LogLevel::Error).empty());
}

// Answers that come at once end the wait in about 0.1 s, and services that stay silent end it
// after 15 s. The status tells where it stopped: a silent sign-in gives UnknownError, a saved game
// that does not open gives Timeout, and an empty cloud gives InvalidData although the services
// answered.
const CloudCase kCloudCases[] = {
    {"nothing stored yet", {}, [](Title&) {}, "cloudFailed", "InvalidData", 0.1},
    {"sign-in fails",
     {},
     [](Title& t) { t.Script("signIn", "failure"); },
     "cloudFailed",
     "UnknownError",
     0.1},
    {"sign-in never answers",
     {},
     [](Title& t) { t.Script("signIn", "success", 1, true); },
     "cloudFailed",
     "UnknownError",
     15},
    {"the saved game never opens",
     {},
     [](Title& t) { t.Script("open", "success", 1, true); },
     "cloudFailed",
     "Timeout",
     15},
    {"a record from another device",
     [](Title& t) {
         t.SeedCloud([] {
             SavedGameData::fields().canload = true;
             SavedGameData::fields().playerPos = Vector3(60, 1, 0);
             SavedGameData::fields().chapterFlags = {true, true, true, false, false, false, false};
         });
     },
     [](Title&) {}, "cloudLoaded", "", 0.1},
};

// Test names may hold just letters, digits and underscores, so "sign-in fails" becomes
// "signinfails". The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Outcomes, CloudWait, ::testing::ValuesIn(kCloudCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
    return n;
});

TEST_F(Title, ARecordReadFromTheCloudReplacesTheKeysAndShowsItsChapters) {
    SeedCloud([] {
        SavedGameData::fields().canload = true;
        SavedGameData::fields().playerPos = Vector3(60, 1, 0);
        SavedGameData::fields().chapterFlags = {true, true, true, false, false, false, false};
    });
    Run([] { Preferences::SetInt("Chapter_5_Unlocked", 1); }); // a stray local key the cloud does not hold
    world->Step(1);
    // Before the answer the buttons follow the local keys, so the stray key shows one button, at
    // index 5.
    EXPECT_EQ(ChapterButtons(*world), (std::vector<bool>{false, false, false, false, false, true, false}));
    ASSERT_TRUE(StepUntil([&] { return !TitleSteps("cloudLoaded").empty(); }));
    EXPECT_EQ(menu().canloadgame, 1);
    EXPECT_EQ(Preferences::GetInt("canload"), 1);
    EXPECT_EQ(Preferences::GetFloat("x"), 60);
    // The stray chapter is gone: the record replaces the local chapters and is not merged with
    // them. A merge would have left index 5 true.
    EXPECT_EQ(ChapterButtons(*world), (std::vector<bool>{true, true, true, false, false, false, false}));
}

// The first run shows that the title hides locked chapters. The second sets the flag in the scene
// text and finds all seven buttons as the scene has them.
TEST_F(Title, UnlockAllChaptersLeavesEveryChapterButtonAsTheSceneHasIt) {
    Run([] {});
    world->Step(1);
    EXPECT_EQ(ChapterButtons(*world), std::vector<bool>(7, false)); // nothing unlocked
    // The first run is ended and a new one begun, so that the patched scene meets a fresh title.
    EndRun();
    NewRun();
    platform::Json scene = platform::Json::parse(
        *platform::AtomicFile::Read(std::string(CORVEL_SOURCE_DIR) + "/data/scenes/title.json"), nullptr,
        true, true);
    // The flag is written into the first component of TitleMenu, so this depends on the menu
    // script staying first in that object's list.
    for (auto& o : scene["objects"])
        if (o["name"] == "TitleMenu") o["components"][0]["unlockAllChapter"] = true;
    world->Load(scene.dump(), "title.json");
    world->Step(10);
    EXPECT_EQ(ChapterButtons(*world), std::vector<bool>(7, true));
}

// Three visits in one run: the first request fails, the second is answered without a usable
// record, and the third asks nothing. What stops the asking is an answer, not a valid save.
TEST_F(Title, ALaterVisitAsksTheCloudAgainOnlyAfterAFailedRequest) {
    Run([&] { Script("signIn", "failure"); });
    ASSERT_TRUE(WaitForMenu());
    Script("signIn", "success");
    OpenTitle(); // back from the checkpoint selector, say
    world->Step(1);
    EXPECT_TRUE(Active("MaskCanvas/loadingMask"));
    // Steps pile up over the visits of a run, so the second failure has index 1 and the first
    // visit's is still at index 0.
    ASSERT_TRUE(StepUntil([&] { return TitleSteps("cloudFailed").size() == 2; }));
    EXPECT_EQ(TitleSteps("cloudFailed")[1].data["status"], "InvalidData"); // read: nothing stored
    ASSERT_TRUE(WaitForMenu());
    // A read returned data (if no valid record): the next visit goes straight to the logos.
    const size_t requests = platform::ServiceHub::Get().requests().size();
    OpenTitle();
    world->Step(1);
    EXPECT_FALSE(Active("MaskCanvas/loadingMask"));
    EXPECT_TRUE(Active("LogoCanvas/yostel"));
    // The two waits are those of the first and second visits; the third added none.
    EXPECT_EQ(TitleSteps("cloudWait").size(), 2u);
    EXPECT_EQ(platform::ServiceHub::Get().requests().size(), requests);
    const double shown = world->time();
    ASSERT_TRUE(WaitForMenu());
    EXPECT_NEAR(world->time() - shown, 9.5, 0.1);
}

// The events are static and outlive the scene. A handler left behind would be called into a title
// that no longer exists once the late answer comes.
TEST_F(Title, TheTitlesCloudHandlersGoWithIt) {
    using Sync = SyncSavedGameData;
    // The delayed failure keeps the read pending across the change of scene.
    Run([&] { Script("signIn", "failure", 30); });
    world->Step(1);
    EXPECT_EQ(Sync::OnLoadedData.handlerCount(), 1u);
    EXPECT_EQ(Sync::OnFailedToLoadData.handlerCount(), 1u);
    EXPECT_EQ(Sync::OnFailedToWriteData.handlerCount(), 1u);
    // The title goes while its read is still under way; the answer comes in the level.
    platform::SceneManager::LoadScene("EPISODE01");
    world->Step(1);
    ASSERT_TRUE(InLevel());
    EXPECT_EQ(Sync::OnLoadedData.handlerCount(), 0u);
    EXPECT_EQ(Sync::OnFailedToLoadData.handlerCount(), 0u);
    EXPECT_EQ(Sync::OnFailedToWriteData.handlerCount(), 0u);
    // Long enough for the delayed sign-in failure to arrive in the level. The write failure is
    // then raised by hand, since no write takes place here.
    world->Step(40);
    Sync::OnFailedToWriteData.Raise(Zorvik::Services::PlayServiceRequestStatus::Timeout);
    world->Step(1);
    EXPECT_TRUE(TitleSteps("cloudFailed").empty());
    EXPECT_TRUE(world->Logs(platform::LogLevel::Error).empty());
}

// Both ways out of a paused level must end in a title that runs at scale 1, whether the scale was
// put back before leaving or not.
TEST_F(Title, StartsAtTheNormalPaceWhateverTimeScaleTheLevelLeftBehind) {
    // Quit from the paused level: through its pause menu, and with the time scale simply left at 0.00001.
    for (bool throughPauseMenu : {true, false}) {
        SCOPED_TRACE(throughPauseMenu);
        NewRun();
        platform::SceneManager::LoadScene("EPISODE01");
        world->Step(2);
        Time::SetTimeScale(0.00001f);
        world->Get<pauseMenu>("PauseMenu").paused = true;
        if (throughPauseMenu) {
            world->Get<pauseMenu>("PauseMenu").Quit();
            // Checked before the next step, so it is Quit itself that restores the scale. In the
            // other pass nothing does so before the title opens.
            EXPECT_EQ(Time::timeScale(), 1.f);
            world->Step(1);
        } else {
            OpenTitle();
        }
        ASSERT_NE(GameObject::Find("TitleMenu"), nullptr);
        // The unscaled clock is used because the scaled one would hide the fault looked for: at
        // 0.00001 the 9.5 s of logos would take 950000 real seconds.
        const double start = Time::unscaledTime();
        ASSERT_TRUE(WaitForMenu());
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_LT(Time::unscaledTime() - start, 10);
    }
}

// Without the canload key there is no save to protect, so New Game wipes at once and asks nothing.
TEST_F(Title, ANewGameWithoutASaveWipesTheKeysAndTheRecordAndMarksTheWipeForTheCloud) {
    Run([] {
        // Progress the keys hold without a checkpoint save: letters, deaths, tutorials.
        Preferences::SetInt("oneOpen", 1);
        Preferences::SetInt("deathFall", 4);
        Preferences::SetInt("MoveTutorialCompleted", 1);
        Preferences::SetInt("metTuvo", 1);
    });
    ASSERT_TRUE(WaitForMenu());
    // Guards the checks below: the oneOpen key must first have reached the record as letter 0, or
    // finding that flag cleared later would prove nothing.
    ASSERT_TRUE(SavedGameData::fields().letterFlags[0]);
    Press("StartES/mainMenu/NewGameBtn");
    EXPECT_FALSE(Preferences::HasKey("oneOpen"));
    EXPECT_FALSE(Preferences::HasKey("deathFall"));
    EXPECT_FALSE(Preferences::HasKey("startingPoint")); // only the confirmed wipe of a save writes it
    EXPECT_FALSE(SavedGameData::fields().letterFlags[0]);
    EXPECT_EQ(SavedGameData::fields().deathFall, 0);
    EXPECT_FALSE(SavedGameData::fields().moveTutorActivated);
    EXPECT_FALSE(SavedGameData::fields().metTuvo);
    // The wipe is still to be sent, so it is marked as pending and the watcher is told to sync.
    // Without the mark an older cloud record could bring the wiped progress back.
    EXPECT_TRUE(SyncSavedGameData::resetPending());
    EXPECT_TRUE(Zorvik::DataSyncWatcher::Instance()->shouldSync);
    EXPECT_TRUE(world->Get<platform::Animator>("mainCamera").GetBool("StartGame"));
    EXPECT_EQ(menu().RunningCount("introScene"), 1);
    EXPECT_TRUE(Active("StartES/SkipBtn"));
    EXPECT_FALSE(Active("StartES/mainMenu"));
    // Called directly because the main menu, and the button with it, is hidden by now. A second
    // intro running beside the first would show as a count of 2.
    menu().NewGame(); // a second press does nothing
    EXPECT_EQ(menu().RunningCount("introScene"), 1);
    // Skipping the intro loads the level, where the new game's fall begins.
    world->Step(3);
    Press("StartES/SkipBtn");
    // The load takes fifteen frames, so 40 steps are ample.
    ASSERT_TRUE(StepUntil([&] { return InLevel(); }, 40));
    const auto starts = world->Events("level.start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].data["kind"], "newGame");
    world->Step(2);
    EXPECT_EQ(hazardtest::OneShots(*world, "event:/Corvel/Corvel_Intro_Land"), 1);
}

TEST_F(Title, ANewGameOverASaveAsksFirstAndOnlyAYesWipesIt) {
    Run([] { SavedAt(60); });
    ASSERT_TRUE(WaitForMenu());
    Press("StartES/mainMenu/NewGameBtn");
    EXPECT_TRUE(Active("StartES/areYouSure"));
    EXPECT_FALSE(Active("StartES/mainMenu"));
    // Asking changes nothing yet: the save is intact while the question is up, and also after a
    // No.
    EXPECT_EQ(Preferences::GetInt("canload"), 1);
    EXPECT_EQ(menu().RunningCount("introScene"), 0);
    Press("StartES/areYouSure/NoBtn");
    EXPECT_FALSE(Active("StartES/areYouSure"));
    EXPECT_TRUE(Active("StartES/mainMenu"));
    EXPECT_EQ(Preferences::GetInt("canload"), 1);
    Press("StartES/mainMenu/NewGameBtn"); // re-armed
    ASSERT_TRUE(Active("StartES/areYouSure"));
    Press("StartES/areYouSure/YesBtn");
    // The position goes with canload, and startingPoint is then written, so the wipe comes before
    // the new value. Done the other way round, the wipe would remove CheckPoint0 too.
    EXPECT_FALSE(Preferences::HasKey("canload"));
    EXPECT_FALSE(Preferences::HasKey("x"));
    EXPECT_EQ(Preferences::GetString("startingPoint"), "CheckPoint0");
    EXPECT_FALSE(SavedGameData::fields().canload);
    EXPECT_TRUE(SyncSavedGameData::resetPending());
    EXPECT_TRUE(Zorvik::DataSyncWatcher::Instance()->shouldSync);
    EXPECT_EQ(menu().RunningCount("introScene"), 1);
    EXPECT_FALSE(Active("StartES/areYouSure"));
}

TEST_F(Title, ContinueWithoutASaveOnlyPlaysTheFailureSound) {
    Run([] {});
    ASSERT_TRUE(WaitForMenu());
    Press("StartES/mainMenu/ContinueBtn");
    EXPECT_EQ(hazardtest::OneShots(*world, "event:/Corvel/Corvel_Electricity_Power_Fail"), 1);
    // Thirty steps are twice the length of a level load, so one begun by mistake would have
    // finished by now.
    world->Step(30);
    EXPECT_TRUE(TitleSteps("levelLoad").empty());
    EXPECT_FALSE(InLevel());
}

TEST_F(Title, ContinueLoadsTheLevelBehindTheProgressBarAndStartsAtTheSave) {
    Run([] { SavedAt(60); });
    ASSERT_TRUE(WaitForMenu());
    auto& bar = world->Get<platform::Image>("LoadingCanvas/loading/loader");
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.15f); // before any load
    EXPECT_FALSE(Active("LoadingCanvas/loading"));
    Press("StartES/mainMenu/ContinueBtn");
    EXPECT_TRUE(Active("LoadingCanvas/loading"));
    EXPECT_TRUE(Active("LoadingCanvas/loadingRadial"));
    // The default of -1 tells a stored 0 from a missing key. 0 marks a start from the title and 1
    // one from the checkpoint selector.
    EXPECT_EQ(Preferences::GetInt("prevScene", -1), 0);
    menu().ResumeGame(); // a second press while it loads is ignored
    std::vector<float> fills;
    // The bar is sampled before each step, so the samples end with the last frame of the title.
    // The cap of 60 stops the loop if the level does not come.
    while (!InLevel() && fills.size() < 60) {
        fills.push_back(bar.fillAmount);
        world->Step(1);
    }
    ASSERT_TRUE(InLevel());
    // The second press must not start another load, which would show here as a third event.
    EXPECT_EQ(world->Events("scene.load").size(), 2u); // the title, then one load of the level
    // The bar reads the progress of the frame before, plus 0.15: it fills in fifteen steps, one late.
    ASSERT_EQ(fills.size(), 14u); // the load's fifteenth frame brings the level
    EXPECT_FLOAT_EQ(fills[0], 0.15f);
    EXPECT_FLOAT_EQ(fills[1], 0.15f);
    // Each step adds 1/15 from the third sample on, so the last of the 14 reads 0.15 + 12/15 =
    // 0.95.
    for (size_t i = 2; i < fills.size(); ++i)
        EXPECT_NEAR(fills[i] - fills[i - 1], 1.f / 15, 1e-4) << i;
    const auto starts = world->Events("level.start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].data["kind"], "continue");
    EXPECT_EQ(starts[0].data["hero"], (platform::Json::array({60.0, 1.0, 0.0})));
    // Nothing of the title sounded on this path, so nothing of it is left sounding in the level.
    EXPECT_TRUE(world->Events("audio.start").empty());
}

// Runs once without and once with a save at x = 60. The chapter must win over the save in both, so
// the hero is expected at x = 100 each time.
TEST_F(Title, AChapterStartsItsChapterWithOrWithoutASave) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save);
        Run([&] {
            if (save) SavedAt(60);
            Preferences::SetInt("Chapter_1_Unlocked", 1);
        });
        ASSERT_TRUE(WaitForMenu());
        // SavedAt also unlocks chapter 1, so the first button follows the save flag while the
        // second is shown in both passes.
        EXPECT_EQ(ChapterButtons(*world), (std::vector<bool>{save, true, false, false, false, false, false}));
        Press("StartES/mainMenu/ChaptersBtn");
        EXPECT_TRUE(Active("StartES/chapterGrp"));
        EXPECT_FALSE(Active("StartES/mainMenu"));
        EXPECT_FALSE(Active("TitleCanvas/logo"));
        // Escape detection is off while the chapter list is open and comes back with the main
        // menu.
        EXPECT_FALSE(world->Get<Zorvik::DetectEscapeKey>("EscapeDetector")._canDetect);
        Press("StartES/chapterGrp/ChapterBackBtn");
        EXPECT_TRUE(Active("StartES/mainMenu"));
        EXPECT_TRUE(world->Get<Zorvik::DetectEscapeKey>("EscapeDetector")._canDetect);
        Press("StartES/mainMenu/ChaptersBtn");
        Press("StartES/chapterGrp/Chapter2Btn");
        // Choosing a chapter sets canload even where no save existed, so the level does not take
        // this start for a new game. Button 2 stores index 1 in loadChapter, while the key
        // chapter2 counts from 1.
        EXPECT_EQ(Preferences::GetInt("canload"), 1);
        EXPECT_EQ(Preferences::GetInt("loadChapter"), 1);
        EXPECT_EQ(Preferences::GetInt("chapter2", -1), 0);
        ASSERT_TRUE(StepUntil([&] { return InLevel(); }, 40));
        const auto starts = world->Events("level.start");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].data["kind"], "chapter");
        EXPECT_EQ(starts[0].data["hero"], (platform::Json::array({100.0, 1.0, 0.0}))); // "CheckPoint7"
    }
}

TEST_F(Title, TheCheckpointSelectorStartsTheLevelAboveTheChosenCheckpointOrGoesBack) {
    Run();
    ASSERT_TRUE(WaitForMenu());
    Press("StartES/mainMenu/CheckpointsBtn");
    // The selector is there after a single step, with no progress bar: just the path from the
    // title into the level takes fifteen frames.
    world->Step(1);
    ASSERT_NE(GameObject::Find("Selector"), nullptr);
    Press("Canvas/BackBtn");
    world->Step(1);
    ASSERT_NE(GameObject::Find("TitleMenu"), nullptr);
    // Going back opens the title anew, so the logos run again before a button can be pressed.
    ASSERT_TRUE(WaitForMenu());
    Press("StartES/mainMenu/CheckpointsBtn");
    world->Step(1);
    Press("Canvas/CheckPoint7Btn");
    world->Step(1);
    ASSERT_TRUE(InLevel());
    EXPECT_EQ(Preferences::GetInt("prevScene"), 1);
    EXPECT_EQ(Preferences::GetString("startingPoint"), "CheckPoint7");
    const auto starts = world->Events("level.start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].data["kind"], "checkpointSelector");
    // A chapter start at this same checkpoint puts the hero at y = 1. The selector puts the hero
    // ten higher, so the level begins with a drop.
    EXPECT_EQ(starts[0].data["hero"], (platform::Json::array({100.0, 11.0, 0.0})));
}

TEST_F(Title, AChapterOutsideTheSevenIsRefused) {
    Run([] {});
    ASSERT_TRUE(WaitForMenu());
    // Takes the two values next to the valid range and one far outside it. The method is called
    // directly, since the seven buttons pass valid chapters.
    for (int ch : {-1, 7, 1000}) {
        menu().chapterSelect(ch);
        EXPECT_TRUE(world->Logged("chapter " + std::to_string(ch) + " is not one of 0 to 6",
                                  platform::LogLevel::Error));
    }
    // The refusal comes before any key is written; otherwise a bad chapter would leave canload
    // behind and look like a save later.
    EXPECT_EQ(Preferences::GetInt("canload", -1), -1);
    // Twenty steps outlast the fifteen frames of a load.
    world->Step(20);
    EXPECT_FALSE(InLevel());
}

// Checks come in pairs just before and just after a step of the intro, so a change in its timing
// shows up here.
TEST_F(Title, TheIntroPlaysItsStepsAndEndsInTheLevelLoadOrIsSkippedWhereItIs) {
    Run([] {});
    ASSERT_TRUE(WaitForMenu());
    Press("StartES/mainMenu/NewGameBtn");
    const double begun = world->time();
    EXPECT_FALSE(Active("TitleCanvas/logo"));
    world->Step(2);
    EXPECT_EQ(world->Events("audio.start").size(), 1u); // the intro music
    // Runs the world up to s seconds after the press. Time just moves forward, so the calls must
    // come in rising order; an earlier time would return at once.
    auto at = [&](double s) {
        while (world->time() < begun + s)
            world->Step(1);
    };
    auto& olra = world->Get<platform::Animator>("Olra");
    // Together with the check at 31.6 this pins the start of the smoke to within 0.2 s.
    at(31.4);
    EXPECT_TRUE(olra.GetBool("LookAround")); // at 26 s
    EXPECT_FALSE(world->Get<platform::ParticleSystem>("SmokePS").emissionEnabled);
    at(31.6);
    EXPECT_TRUE(world->Get<platform::ParticleSystem>("SmokePS").emissionEnabled);
    EXPECT_TRUE(world->Get<platform::Animator>("SmokeMonster").IsInState(0, "introSmoke"));
    // The white flash covers the moment in which Olra and Tuvo are removed. By 33.6 it is gone
    // again, and the smoke has stopped with it.
    at(33.45);
    EXPECT_TRUE(Active("white"));
    EXPECT_FALSE(Active("Olra"));
    EXPECT_FALSE(Active("Tuvo"));
    at(33.6);
    EXPECT_FALSE(Active("white"));
    EXPECT_FALSE(world->Get<platform::ParticleSystem>("SmokePS").emissionEnabled);
    at(39.6);
    EXPECT_TRUE(menu().fadetoblack);
    // Skipped here: the fade goes on, the music is cut at once, the level loads.
    const float alpha = world->Get<platform::Image>("Backdrop/black").color.a;
    menu().skipIntro();
    int cut = 0;
    // Counts stops without a fade. A skip cuts the music, whereas an intro played to its end lets
    // it fade out.
    for (const auto& e : world->Events("audio.stop"))
        if (e.data["fadeOut"] == false) ++cut;
    EXPECT_EQ(cut, 1);
    world->Step(5);
    EXPECT_GT(world->Get<platform::Image>("Backdrop/black").color.a, alpha);
    ASSERT_TRUE(StepUntil([&] { return InLevel(); }, 40));
    // The full intro takes 41.5 s before the load even begins, so arriving before 41 s shows that
    // the rest was really dropped.
    EXPECT_LT(world->time() - begun, 41);
}

TEST_F(Title, AnIntroPlayedToItsEndLoadsTheLevelOnce) {
    Run([] {});
    ASSERT_TRUE(WaitForMenu());
    Press("StartES/mainMenu/NewGameBtn");
    const double begun = world->time();
    // 1400 steps are about 46.7 s, some way beyond the 42 s expected for the intro and the load
    // together.
    ASSERT_TRUE(StepUntil([&] { return InLevel(); }, 1400));
    EXPECT_NEAR(world->time() - begun, 41.5 + 15.0 / 30, 0.1); // and the load's fifteen frames
    EXPECT_EQ(TitleSteps("levelLoad").size(), 1u);
    // The intro music that played to the end fades out, once, as the level arrives.
    int started = 0, faded = 0;
    for (const auto& e : world->Events("audio.start"))
        started += e.data["path"] == "event:/Environment/Menu_Intro";
    for (const auto& e : world->Events("audio.stop"))
        faded += e.data["path"] == "event:/Environment/Menu_Intro" && e.data["fadeOut"] == true;
    EXPECT_EQ(started, 1);
    EXPECT_EQ(faded, 1);
}

// The counter drops by one on each visit while it is above 0: 3 becomes 2, 1, then 0. The fourth
// visit finds it at 0, shows the dialog and clears PromptForRating, so the prompt does not return.
TEST_F(Title, TheRatingPromptComesOnTheFourthVisitAfterACounterOfThree) {
    Run([] {
        Preferences::SetInt("PromptForRating", 1);
        Preferences::SetInt("RatePromptCounter", 3);
    });
    std::vector<int> counters;
    for (int visit = 1; visit <= 4; ++visit) {
        // The title is reopened within the same run, so the keys carry over from one visit to the
        // next.
        if (visit > 1) OpenTitle();
        ASSERT_TRUE(WaitForMenu());
        EXPECT_EQ(Preferences::GetInt("PromptForRating"), 1); // one frame after the menu
        // The countdown runs after the menu appears, so the counter can be read just after these
        // steps.
        world->Step(2);
        counters.push_back(Preferences::GetInt("RatePromptCounter"));
    }
    EXPECT_EQ(counters, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ(Preferences::GetInt("PromptForRating"), 0); // the dialog was shown on the fourth
}

TEST_F(Title, TheEscapeKeyQuitsTheGame) {
    Run();
    world->Step(3);
    EXPECT_FALSE(world->engine().quitRequested());
    // The key is set between steps and takes effect in the next one. The check before it shows
    // that nothing had asked to quit earlier.
    platform::Input::Module().SetKey(platform::KeyCode::Escape, true);
    world->Step(1);
    EXPECT_TRUE(world->engine().quitRequested());
}

TEST_F(Title, AsksTheStoreForTheExpansionFileOnlyWhenItIsMissing) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        NewRun();
        // The file has to be in place after the new run begins and before the title opens, because
        // the title looks for it early on.
        if (present) platform::AtomicFile::Write(platform::MobileStore::ExpectedExpansionPath(), "data");
        OpenTitle();
        world->Step(3);
        int asked = 0;
        // Sign-in and the cloud read go through the same hub, so the requests are filtered by kind
        // before counting.
        for (const auto& r : platform::ServiceHub::Get().requests())
            if (r.kind == "mobileStore.download") ++asked;
        EXPECT_EQ(asked, present ? 0 : 1);
    }
}

} // namespace
