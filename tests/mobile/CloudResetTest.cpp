// Progress wiped on purpose (a new game) never comes back from the cloud: the wiped record replaces the
// cloud's copy at the next read instead of being merged with it, until a commit made after the wipe has
// gone through.
#include "tests/mobile/CloudSyncFixture.h"

using namespace mobiletest;
using platform::Preferences;
using Zorvik::DataSyncWatcher;
using Zorvik::SavedGameData;
using Zorvik::SyncSavedGameData;

namespace {

class CloudReset : public CloudSync {
protected:
    // What a new game does to the progress.
    void WipeProgress() {
        Preferences::DeleteAll();
        SavedGameData::reset();
        SyncSavedGameData::markReset();
        DataSyncWatcher::Instance()->shouldSync = true;
    }
    bool ResetPending() { return Preferences::GetInt(SyncSavedGameData::RESET_KEY, 0) == 1; }
    void StepUntilWritten(int frames = 120) {
        for (int i = 0; i < frames; ++i) {
            world->Step(1);
            if (!SyncSavedGameData::writingData() && !DataSyncWatcher::Instance()->shouldSync) return;
        }
    }
};

// Shards banked after the wipe and before the cloud could be read.
class WipedOffline : public CloudReset, public ::testing::WithParamInterface<int> {};

TEST_P(WipedOffline, TheNextReadPutsTheWipedRecordOverTheCloudsProgress) {
    const int bankedAfter = GetParam();
    // The player's progress is in the cloud; this run cannot reach it, and he starts a new game.
    NewRun();
    PutCloud(RecordWithCoins(20));
    Preferences::SetInt("coinsSaved", 20);
    Script("signIn", "failure");
    TitleStart();
    StepUntilLoadEnds();
    ASSERT_EQ(loadFailures, std::vector<Status>{Status::UnknownError});
    WipeProgress();
    if (bankedAfter > 0) BankShards(bankedAfter);
    world->StepSeconds(2);
    EXPECT_EQ(CoinsIn(Cloud()), 20); // nothing is committed before the cloud was read
    EXPECT_TRUE(ResetPending());

    NewRun();
    TitleStart();
    StepUntilLoadEnds();
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(SavedGameData::fields().coinCounter, bankedAfter); // a merge would have brought back the 20
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), bankedAfter);
    const auto sync = world->Events("savedgame.sync");
    ASSERT_FALSE(sync.empty());
    EXPECT_EQ(sync.front().data["decision"], "cloudReplaced");
    world->StepSeconds(1.05);
    StepUntilWritten();
    EXPECT_EQ(CoinsIn(Cloud()), bankedAfter);
    EXPECT_FALSE(ResetPending());
    EXPECT_FALSE(Unsynced());

    // Once the wipe is in the cloud, the cloud copy is taken as usual.
    NewRun(/*newDevice=*/true);
    TitleStart();
    StepUntilLoadEnds();
    EXPECT_EQ(SavedGameData::fields().coinCounter, bankedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, WipedOffline, ::testing::Values(0, 3));

TEST_F(CloudReset, OnlyACommitBegunAfterTheWipeClearsItsMark) {
    NewRun();
    TitleStart();
    StepUntilLoadEnds();
    ASSERT_TRUE(SyncSavedGameData::loadedData());
    Script("commit", "success", 10);
    BankShards(7);
    world->StepSeconds(1.05);
    ASSERT_TRUE(SyncSavedGameData::writingData()); // the write of the 7 shards is in flight
    WipeProgress();
    while (SyncSavedGameData::writingData())
        world->Step(1);
    EXPECT_EQ(CoinsIn(Cloud()), 7);
    EXPECT_TRUE(ResetPending()); // that commit carried the progress from before the wipe
    EXPECT_TRUE(Unsynced());
    world->StepSeconds(1.05);
    StepUntilWritten();
    EXPECT_EQ(CoinsIn(Cloud()), 0);
    EXPECT_FALSE(ResetPending());
    EXPECT_FALSE(Unsynced());
}

TEST_F(CloudReset, AMarkFromAnEarlierRunIsClearedByThisRunsFirstCommit) {
    NewRun();
    PutCloud(RecordWithCoins(9));
    Script("signIn", "failure");
    TitleStart();
    StepUntilLoadEnds();
    WipeProgress();
    world->Step(1);

    NewRun();
    TitleStart();
    StepUntilLoadEnds();
    EXPECT_TRUE(ResetPending());
    world->StepSeconds(1.05);
    StepUntilWritten();
    EXPECT_EQ(CoinsIn(Cloud()), 0);
    EXPECT_FALSE(ResetPending());
}

} // namespace
