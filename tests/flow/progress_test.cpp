// A player's progress carried from one run of the program to the next by its data directory: a new game
// from the title, a checkpoint, a death, banked shards and an opened letter; the program quits; the next
// run's continue resumes at that checkpoint with all of it, whether or not the cloud can be reached.
#include <gtest/gtest.h>

#include "hero/GUIDeaths.h"
#include "hero/lifeControl.h"
#include "mobile/DataSyncWatcher.h"
#include "platform/input/TouchControls.h"
#include "tests/flow/TitleFixture.h"
#include "tests/hero/HazardScene.h"

using namespace titletest;
using platform::Preferences;
using Zorvik::SavedGameData;

namespace {

class Progress : public Title, public ::testing::WithParamInterface<bool> {
protected:
    // The first run: a new game, played through the checkpoint at x = 60 and into the pit beyond it.
    void PlayFirstRun() {
        Run();
        ASSERT_TRUE(WaitForMenu());
        Press("StartES/mainMenu/NewGameBtn");
        world->Step(2);
        Press("StartES/SkipBtn");
        ASSERT_TRUE(StepUntil([&] { return InLevel(); }, 40));
        platform::TouchControls::Module().ScriptAxis("Horizontal", 1);
        auto& deaths = world->Get<GUIDeaths>("GUIDeaths");
        ASSERT_TRUE(StepUntil([&] { return deaths.deathFall == 1; }, 900));
        platform::TouchControls::Module().ScriptAxis("Horizontal", 0);
        ASSERT_TRUE(StepUntil(
            [&] {
                return !world->Get<lifeControl>("Player").noOneCanSee &&
                       world->Get<lifeControl>("Player").respawnTimer < Time::time();
            },
            300));
        // What the shard counter and a letter box write when the hero banks shards and opens a letter.
        Preferences::SetInt("coinsSaved", 3);
        SavedGameData::fields().coinCounter = 3;
        Preferences::SetInt("twoOpen", 1);
        SavedGameData::unlockLetter("twoOpen");
        Zorvik::DataSyncWatcher::Instance()->shouldSync = true;
        world->StepSeconds(2);
    }
};

TEST_P(Progress, AContinueInTheNextRunResumesAtTheLastCheckpointWithShardsDeathsAndLetters) {
    const bool cloudReachable = GetParam();
    PlayFirstRun();
    EXPECT_EQ(Preferences::GetFloat("x"), 60);
    EndRun(); // the program quits

    Run([&] {
        if (!cloudReachable) Script("signIn", "failure");
    });
    ASSERT_TRUE(WaitForMenu());
    EXPECT_EQ(TitleSteps(cloudReachable ? "cloudLoaded" : "cloudFailed").size(), 1u);
    EXPECT_EQ(menu().canloadgame, 1);
    EXPECT_EQ(SavedGameData::fields().coinCounter, 3);
    EXPECT_TRUE(SavedGameData::fields().letterFlags[1]);
    EXPECT_EQ(SavedGameData::fields().deathFall, 1);
    Press("StartES/mainMenu/ContinueBtn");
    ASSERT_TRUE(StepUntil([&] { return InLevel(); }, 40));
    const auto starts = world->Events("level.start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].data["kind"], "continue");
    EXPECT_EQ(starts[0].data["hero"], (platform::Json::array({60.0, 1.0, 0.0})));
    world->Step(2);
    EXPECT_EQ(world->Get<GUIDeaths>("GUIDeaths").deathFall, 1);
    EXPECT_EQ(world->Get<lifeControl>("Player").respawnPos.x, 60);
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 3);
    EXPECT_EQ(Preferences::GetInt("twoOpen"), 1);
    EXPECT_EQ(hazardtest::OneShots(*world, "event:/Corvel/Corvel_Intro_Land"), 0); // no intro on a continue
}

INSTANTIATE_TEST_SUITE_P(Cloud, Progress, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "reachable" : "unreachable"; });

// The wipe of a new game stays a wipe: neither the cloud nor the local record brings the old progress back.
TEST_F(Title, AGameWipedWhileTheCloudWasOutOfReachStaysWipedWhenItIsBack) {
    SeedCloud([] {
        SavedGameData::fields().canload = true;
        SavedGameData::fields().playerPos = Vector3(60, 1, 0);
        SavedGameData::fields().coinCounter = 9;
        SavedGameData::fields().letterFlags[4] = true;
    });
    // A run without the cloud and with a save on this device: the player confirms a new game.
    Run([&] {
        Script("signIn", "failure");
        Preferences::SetInt("canload", 1);
        Preferences::SetInt("coinsSaved", 9);
        Preferences::SetInt("fiveOpen", 1);
    });
    ASSERT_TRUE(WaitForMenu());
    Press("StartES/mainMenu/NewGameBtn");
    Press("StartES/areYouSure/YesBtn");
    world->StepSeconds(2);
    EndRun();

    Run();
    ASSERT_TRUE(WaitForMenu());
    EXPECT_EQ(TitleSteps("cloudLoaded").size(), 1u);
    EXPECT_EQ(menu().canloadgame, 0);
    EXPECT_EQ(SavedGameData::fields().coinCounter, 0);
    EXPECT_FALSE(SavedGameData::fields().letterFlags[4]);
    EXPECT_EQ(Preferences::GetInt("fiveOpen"), 0);
    world->StepSeconds(1.5); // the wiped record goes up
    EndRun();
    // On another device the cloud now holds the wiped record.
    std::filesystem::remove(dir + "/preferences.json");
    Run();
    ASSERT_TRUE(WaitForMenu());
    EXPECT_EQ(SavedGameData::fields().coinCounter, 0);
    EXPECT_EQ(menu().canloadgame, 0);
}

} // namespace
