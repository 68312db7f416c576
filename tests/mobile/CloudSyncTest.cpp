/*
 * Runs the cloud save of the game against a scripted service and checks what ends up in the cloud
 * file, the preferences and the in-memory record. The tests share one rhythm: start a run, load
 * through the title start, change progress and raise the watcher's flag, then step just past one
 * second so that the watcher's check can start a commit. Loading comes first because commits are
 * refused until the cloud has been read. The unsynced mark in the preferences carries unfinished
 * progress into the next run, where it makes the load merge with the cloud copy instead of taking
 * it whole.
 */
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/services/Application.h"
#include "tests/mobile/CloudSyncFixture.h"

using namespace mobiletest;
using platform::Preferences;
using Zorvik::DataSyncWatcher;
using Zorvik::SavedGameData;
using Zorvik::SyncSavedGameData;

namespace {

// Reads through a string stream, so a file that cannot be opened gives an empty string and a
// search in it fails in the calling test.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// The load reaches the end of the run's first title start, then the game plays.
class CloudSyncPlay : public CloudSync {
protected:
    // The assertion holds even when the load reports a failure such as InvalidData for an empty
    // cloud: loadedData says the cloud was read, not that a record was accepted. A failed ASSERT
    // here returns from this helper alone, and the calling test goes on.
    void LoadedRun(bool newDevice = false) {
        NewRun(newDevice);
        TitleStart();
        StepUntilLoadEnds();
        ASSERT_TRUE(SyncSavedGameData::loadedData());
    }
    // Steps until the write in flight (if any) and the next check are over.
    void StepUntilWritten(int frames = 120) {
        // Takes at least one step before looking, and gives up silently after the last frame, so
        // callers must assert the outcome themselves. At 30 frames a second the default 120 frames
        // are four seconds, enough for a pending check and a short commit.
        for (int i = 0; i < frames; ++i) {
            world->Step(1);
            if (!SyncSavedGameData::writingData() && !DataSyncWatcher::Instance()->shouldSync) return;
        }
    }
};

TEST_F(CloudSyncPlay, FullWriteThenReadBackOnAnotherDevice) {
    LoadedRun();
    EXPECT_EQ(loadFailures, std::vector<Status>{Status::InvalidData}); // nothing in the cloud yet
    EXPECT_EQ(loadedEvents, 0);

    // Five frames of delay keep the commit unanswered when the 1.05 seconds end, so that the write
    // can be seen in flight below.
    Script("commit", "success", 5);
    BankShards(12);
    Preferences::SetInt("threeOpen", 1);
    // The letter goes into the key and the record separately, as BankShards does for coins; the
    // write takes the record, where threeOpen is index 2.
    SavedGameData::unlockLetter("threeOpen");
    EXPECT_TRUE(Unsynced());
    // Slightly more than the one second the watcher waits between checks, so exactly one check
    // falls in this stretch.
    world->StepSeconds(1.05);
    EXPECT_EQ(Requests("commit"), 1);
    EXPECT_TRUE(SyncSavedGameData::writingData());
    StepUntilWritten();
    EXPECT_FALSE(SyncSavedGameData::writingData());
    EXPECT_FALSE(Unsynced());
    EXPECT_EQ(CoinsIn(Cloud()), 12);
    EXPECT_TRUE(writeFailures.empty());
    std::vector<std::string> traced;
    // The order matters as much as the set: sign-in comes before open, and the commit reuses the
    // save opened for the read, so there is no second open in the list.
    for (const auto& e : world->Events("service.request"))
        traced.push_back(e.data["kind"].get<std::string>());
    EXPECT_EQ(traced, (std::vector<std::string>{"gameService.initialize", "gameService.activate",
                                                "gameService.signIn", "gameService.open", "gameService.read",
                                                "gameService.commit"}));

    // Clears this device's preferences but keeps the service's directory, so the 12 shards and the
    // letter seen later can have come from nowhere but the cloud.
    NewRun(/*newDevice=*/true);
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 0);
    TitleStart();
    EXPECT_FALSE(LoadEnded()); // results come in later frames
    StepUntilLoadEnds();
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_TRUE(loadFailures.empty());
    EXPECT_EQ(SavedGameData::fields().coinCounter, 12);
    EXPECT_TRUE(SavedGameData::fields().letterFlags[2]);
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 12);
    EXPECT_EQ(Preferences::GetInt("threeOpen"), 1);
    // Request counts start again with each run; the first run's sign-in, open and read are not
    // included.
    EXPECT_EQ(Requests("signIn"), 1);
    EXPECT_EQ(Requests("open"), 1);
    EXPECT_EQ(Requests("read"), 1);

    // A later title visit in the run loads nothing more.
    TitleStart();
    world->Step(5);
    EXPECT_EQ(Requests("open"), 1);
    EXPECT_EQ(loadedEvents, 1);
}

// Sign-in failures reach the listener as UnknownError whatever their own status, while open and
// read failures keep theirs. A sign-in timeout is therefore UnknownError and an open timeout is
// Timeout.
TEST_F(CloudSync, EachLoadFailureIsReportedInALaterFrameWithItsStatus) {
    struct Case {
        const char* request;
        const char* status;
        Status expected;
    };
    const Case cases[] = {
        {"signIn", "failure", Status::UnknownError},
        {"signIn", "timeout", Status::UnknownError},
        {"open", "timeout", Status::Timeout},
        {"open", "internal", Status::InternalError},
        {"open", "authentication", Status::AuthenticationError},
        {"open", "badInput", Status::BadInput},
        {"open", "failure", Status::UnknownError},
        {"read", "timeout", Status::Timeout},
        {"read", "internal", Status::InternalError},
        {"read", "authentication", Status::AuthenticationError},
        {"read", "badInput", Status::BadInput},
        {"read", "failure", Status::UnknownError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " " + c.status);
        // The cases share one device, and the retry at the end of each leaves 30 in the keys. The
        // cloud's 30 and the local 4 are therefore set again for each case, to keep the two
        // sources apart.
        NewRun();
        PutCloud(RecordWithCoins(30));
        Preferences::SetInt("coinsSaved", 4);
        // With a delay of two frames, the single step below cannot deliver the result, which shows
        // that no failure is reported from inside the call or in the very next frame.
        Script(c.request, c.status, 2);
        TitleStart();
        const int requested = world->frame();
        world->Step(1);
        EXPECT_FALSE(LoadEnded());
        StepUntilLoadEnds();
        EXPECT_GT(world->frame(), requested + 1);
        EXPECT_EQ(loadFailures, std::vector<Status>{c.expected});
        EXPECT_EQ(loadedEvents, 0);
        EXPECT_FALSE(SyncSavedGameData::loadedData());
        // The 4 read from the keys at the title start stays: a failed load leaves the record
        // alone.
        EXPECT_EQ(SavedGameData::fields().coinCounter, 4);
        const auto sync = world->Events("savedgame.sync");
        ASSERT_EQ(sync.size(), 1u);
        EXPECT_EQ(sync[0].data, (platform::Json{{"status", Zorvik::Services::StatusName(c.expected)},
                                                {"decision", "loadFailed"}}));

        // The next title start tries again, once, and takes the cloud copy.
        Script(c.request, "success");
        TitleStart();
        StepUntilLoadEnds();
        world->Step(3);
        EXPECT_EQ(loadedEvents, 1);
        EXPECT_EQ(SavedGameData::fields().coinCounter, 30);
        // A failed read was itself a request, so the retry makes two. When sign-in or open failed,
        // the first attempt never got as far as reading and the retry's read is the only one.
        EXPECT_EQ(Requests("read"), std::string(c.request) == "read" ? 2 : 1);
    }
}

TEST_F(CloudSyncPlay, EachCommitFailureIsReportedAndTheNextRaiseWritesAgain) {
    const std::pair<const char*, Status> cases[] = {{"timeout", Status::Timeout},
                                                    {"internal", Status::InternalError},
                                                    {"authentication", Status::AuthenticationError},
                                                    {"badInput", Status::BadInput},
                                                    {"failure", Status::UnknownError}};
    for (const auto& [status, expected] : cases) {
        SCOPED_TRACE(status);
        LoadedRun();
        // In the first case the cloud is still empty and the load reports InvalidData; clearing it
        // lets the check below show that the failed commit adds no load failure.
        loadFailures.clear();
        // Empty in the first case, and the 8 shards of the previous case in later ones, so the
        // comparison below works for both a missing and an existing save.
        const platform::Bytes cloudBefore = Cloud();
        // Three frames of delay leave time to see the commit requested but not yet failed.
        Script("commit", status, 3);
        BankShards(7);
        world->StepSeconds(1.05);
        ASSERT_EQ(Requests("commit"), 1);
        EXPECT_TRUE(writeFailures.empty());
        StepUntilWritten();
        EXPECT_EQ(writeFailures, std::vector<Status>{expected});
        EXPECT_FALSE(SyncSavedGameData::writingData());
        EXPECT_TRUE(loadFailures.empty()); // a write never blames the load
        // A failed commit keeps the mark, so the 7 shards would still count as unsynced if the run
        // ended here.
        EXPECT_TRUE(Unsynced());
        EXPECT_EQ(Cloud(), cloudBefore);

        // Not retried on its own; the next raise writes the whole current record.
        world->StepSeconds(2.0);
        EXPECT_EQ(Requests("commit"), 1);
        Script("commit", "success");
        BankShards(8);
        StepUntilWritten();
        // Another full second gives the watcher a further check, so the count of two also shows
        // that the successful write is not repeated.
        world->StepSeconds(1.05);
        StepUntilWritten();
        EXPECT_EQ(Requests("commit"), 2);
        EXPECT_EQ(CoinsIn(Cloud()), 8);
        EXPECT_FALSE(Unsynced());
    }
}

TEST_F(CloudSyncPlay, ManyRaisesInOneSecondGiveOneWrite) {
    LoadedRun();
    for (int i = 1; i <= 10; ++i) {
        BankShards(i);
        // Ten raises two frames apart take 20 frames, about two thirds of a second, so they fit
        // between two checks. The one write then carries the last value, 10, since the record is
        // read when the write starts and not when the flag is raised.
        world->Step(2);
    }
    world->StepSeconds(2.5);
    EXPECT_EQ(Requests("commit"), 1);
    EXPECT_EQ(CoinsIn(Cloud()), 10);
}

TEST_F(CloudSyncPlay, ARaiseDuringAWriteGivesExactlyOneMoreWrite) {
    LoadedRun();
    // Forty frames are about 1.3 seconds, longer than the time between two checks, so a check is
    // sure to come while this commit is unanswered.
    Script("commit", "success", 40);
    BankShards(1);
    world->StepSeconds(1.05);
    ASSERT_EQ(Requests("commit"), 1);
    world->Step(5);
    BankShards(2); // while the first write is in flight
    BankShards(3);
    // Five frames and this second make about 35, still short of the 40 the commit needs.
    world->StepSeconds(1.0);
    EXPECT_EQ(Requests("commit"), 1); // the check after one second finds the write still in flight
    StepUntilWritten(200);
    // Three more seconds would show a third write if the two raises had been queued separately
    // instead of sharing one flag.
    world->StepSeconds(3.0);
    EXPECT_EQ(Requests("commit"), 2);
    EXPECT_EQ(CoinsIn(Cloud()), 3);
    EXPECT_FALSE(Unsynced());
}

TEST_F(CloudSyncPlay, ARaiseDuringAWriteKeepsTheProgressMarkedUntilItsOwnCommit) {
    LoadedRun();
    Script("commit", "success", 40);
    BankShards(1);
    world->StepSeconds(1.05);
    BankShards(2);
    // The first commit succeeds, but it carried 1 shard: the 2 are still only local.
    for (int i = 0; i < 60 && SyncSavedGameData::writingData(); ++i)
        world->Step(1);
    // The loop above watches writingData alone. StepUntilWritten would also wait for the flag of
    // the second raise and so run past the moment to be examined, between the first commit's
    // success and the second write.
    ASSERT_FALSE(SyncSavedGameData::writingData());
    EXPECT_EQ(CoinsIn(Cloud()), 1);
    EXPECT_TRUE(Unsynced());
}

// Progress that did not reach the cloud survives a run that ended before it did.
class UnsyncedProgress : public CloudSyncPlay, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnsyncedProgress, IsKeptAgainstAnOlderCloudAndWrittenUp) {
    const std::string how = GetParam();
    NewRun();
    PutCloud(RecordWithCoins(3));
    TitleStart();
    StepUntilLoadEnds();
    ASSERT_EQ(loadedEvents, 1);
    ASSERT_EQ(SavedGameData::fields().coinCounter, 3);

    if (how == "offline") Script("commit", "failure");
    // Slows scaled time so far that five real seconds count as 0.00005, and the watcher's
    // one-second wait does not end.
    if (how == "paused") platform::Time::SetTimeScale(0.00001f);
    BankShards(10);
    if (how == "killed") {
        world->Step(1);
        // The mark is written at the end of the frame that raised the flag (off the frame: waited for
        // here, as nothing else writes before it is read).
        EXPECT_TRUE(Preferences::Store().Flush());
        // Looks in the file itself, because a value held just in memory would be lost with the
        // process. The mark has to be there one frame after the raise, long before the first
        // check.
        EXPECT_NE(FileText(Preferences::Store().path()).find(SyncSavedGameData::UNSYNCED_KEY),
                  std::string::npos);
    } else {
        world->Step(150); // five seconds of real time
    }
    EXPECT_EQ(CoinsIn(Cloud()), 3);
    if (how == "paused") {
        EXPECT_EQ(Requests("commit"), 0); // nothing is written while paused
    }
    if (how == "offline") {
        EXPECT_EQ(writeFailures, std::vector<Status>{Status::UnknownError});
    }

    NewRun();
    // The mark comes from the preferences, which the new run shares with the old one; it is what
    // makes the coming load merge.
    EXPECT_TRUE(Unsynced());
    TitleStart();
    StepUntilLoadEnds();
    EXPECT_EQ(loadedEvents, 1); // merged with the older cloud copy, not replaced by it
    EXPECT_TRUE(loadFailures.empty());
    // The merge keeps the larger count, 10 against the cloud's 3.
    EXPECT_EQ(SavedGameData::fields().coinCounter, 10);
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 10);
    // Nothing is banked in this run: loading marked progress is enough to have it written up at
    // the next check.
    world->StepSeconds(1.05);
    StepUntilWritten();
    EXPECT_EQ(CoinsIn(Cloud()), 10);
    EXPECT_FALSE(Unsynced());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsyncedProgress, ::testing::Values("offline", "killed", "paused"));

TEST_F(CloudSyncPlay, SyncedProgressTakesTheCloudCopyLettersIncluded) {
    NewRun();
    // The keys are set without raising the flag, so no unsynced mark is stored and the load treats
    // the local progress as already synced.
    for (const char* key : {"oneOpen", "fiveOpen", "MoveTutorialCompleted"})
        Preferences::SetInt(key, 1);
    PutCloud(RecordWithCoins(6));
    TitleStart();
    EXPECT_TRUE(SavedGameData::fields().letterFlags[0]);
    StepUntilLoadEnds();
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_FALSE(SavedGameData::fields().letterFlags[0]);
    EXPECT_FALSE(SavedGameData::fields().moveTutorActivated);
    // The default of -1 tells a stored 0 from a missing key: the cloud's cleared letters must be
    // written over the local ones, not just skipped.
    EXPECT_EQ(Preferences::GetInt("oneOpen", -1), 0);
    EXPECT_EQ(Preferences::GetInt("fiveOpen", -1), 0);
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 6);
}

TEST_F(CloudSyncPlay, ANewerBuildsRecordIsNeverOverwritten) {
    platform::Bytes newer = RecordWithCoins(40);
    // One above the 10007 that RecordWithCoins puts in the first four bytes, with the rest of the
    // record still well formed.
    platform::WriteInt32LE(newer.data(), 10008);
    NewRun();
    PutCloud(newer);
    Preferences::SetInt("coinsSaved", 2);
    TitleStart();
    StepUntilLoadEnds();
    EXPECT_EQ(loadFailures, std::vector<Status>{Status::InvalidData});
    EXPECT_EQ(SavedGameData::fields().coinCounter, 2);
    BankShards(5);
    // Four seconds cover several checks, yet one failure is expected below: a refused write is not
    // tried again without a new raise.
    world->StepSeconds(4.0);
    EXPECT_EQ(Requests("commit"), 0);
    EXPECT_EQ(writeFailures, std::vector<Status>{Status::InvalidData});
    EXPECT_EQ(Cloud(), newer);
    EXPECT_TRUE(Unsynced());
    std::vector<std::string> seen;
    // Collects the status only where the event has one; the read-only decision comes without it,
    // the refusal with it.
    for (const auto& e : world->Events("savedgame.sync"))
        seen.push_back(e.data["decision"].get<std::string>() +
                       (e.data.contains("status") ? " " + e.data["status"].get<std::string>() : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{"cloudReadOnly", "writeRefused InvalidData"}));
}

TEST_F(CloudSyncPlay, ACorruptCloudRecordChangesNothing) {
    platform::Bytes bad = RecordWithCoins(9);
    // Bytes 5 to 8 hold the x position. One bad float rejects the whole record, so the valid 9
    // shards beside it are not taken either.
    platform::WriteFloatLE(bad.data() + 5, std::numeric_limits<float>::quiet_NaN());
    NewRun();
    PutCloud(bad);
    Preferences::SetFloat("x", 12.f);
    Preferences::SetInt("coinsSaved", 2);
    TitleStart();
    StepUntilLoadEnds();
    EXPECT_EQ(loadFailures, std::vector<Status>{Status::InvalidData});
    // The cloud was read, though its content was useless, so writing is allowed. A record with a
    // newer version number blocks it instead.
    EXPECT_TRUE(SyncSavedGameData::loadedData());
    EXPECT_EQ(SavedGameData::fields().playerPos.x, 12.f);
    EXPECT_EQ(SavedGameData::fields().coinCounter, 2);
    // The first raise then writes the local record over the corrupt one.
    BankShards(3);
    world->StepSeconds(1.05);
    StepUntilWritten();
    EXPECT_EQ(CoinsIn(Cloud()), 3);
}

TEST_F(CloudSyncPlay, NoCommitBeforeTheCloudWasRead) {
    NewRun(/*newDevice=*/true);
    PutCloud(RecordWithCoins(20)); // the player's progress from another device
    Script("open", "internal");
    TitleStart();
    StepUntilLoadEnds();
    ASSERT_EQ(loadFailures, std::vector<Status>{Status::InternalError});
    BankShards(1);
    world->StepSeconds(3.0);
    EXPECT_EQ(Requests("commit"), 0);
    // The refused write does not try to open the save by itself; a commit here would have put 1
    // shard over the other device's 20.
    EXPECT_EQ(Requests("open"), 1);
    EXPECT_EQ(writeFailures, std::vector<Status>{Status::SaveIsClosed});
    EXPECT_FALSE(SyncSavedGameData::writingData());
    EXPECT_TRUE(Unsynced());
    EXPECT_EQ(CoinsIn(Cloud()), 20);
    const auto refused = world->Events("savedgame.sync");
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.back().data["decision"], "writeRefused");
    EXPECT_EQ(refused.back().data["status"], "SaveIsClosed");
}

TEST_F(CloudSyncPlay, WritesInARunWithoutALoadReportAndRecover) {
    NewRun();
    BankShards(4); // a level started directly: no title, no load
    world->StepSeconds(1.05);
    // The same refusal as after a failed open: what counts is that no read has succeeded in this
    // run, whatever the reason.
    EXPECT_EQ(writeFailures, std::vector<Status>{Status::SaveIsClosed});
    EXPECT_FALSE(SyncSavedGameData::writingData());
    EXPECT_EQ(Requests("commit"), 0);

    // Once the cloud has been read, the marked progress goes up by itself.
    TitleStart();
    StepUntilLoadEnds();
    world->StepSeconds(1.05);
    StepUntilWritten();
    EXPECT_EQ(Requests("commit"), 1);
    EXPECT_EQ(CoinsIn(Cloud()), 4);
    EXPECT_FALSE(Unsynced());
}

TEST_F(CloudSyncPlay, AFailedReopenReportsSaveIsClosedOnceAndNotAsAnOpenFailure) {
    int openFailures = 0;
    LoadedRun();
    // Subscribed after LoadedRun, because starting a run clears the list of subscriptions.
    subs.push_back(
        Zorvik::Services::PlayServiceControl::OnFailedToOpenGame.Subscribe([&](Status) { ++openFailures; }));
    BankShards(1);
    world->StepSeconds(1.05);
    StepUntilWritten(); // commits on the handle the load opened, which the commit closes
    ASSERT_EQ(Requests("open"), 1);
    Script("open", "failure");
    // The handle is gone after the first commit, so this write has to open the save again and
    // meets the scripted failure.
    BankShards(2);
    world->StepSeconds(1.05);
    StepUntilWritten();
    EXPECT_EQ(Requests("open"), 2);
    EXPECT_EQ(Requests("commit"), 1);
    EXPECT_EQ(writeFailures, std::vector<Status>{Status::SaveIsClosed});
    EXPECT_EQ(openFailures, 0);
    // The load of the empty cloud may have left one failure; the reopen must not add another.
    EXPECT_TRUE(loadFailures.size() <= 1);
}

TEST_F(CloudSync, RequestsTimeOutInRealTime) {
    struct Case {
        const char* config;
        const char* request;
        double seconds;
        Status expected;
    };
    const Case cases[] = {
        {"{}", "signIn", 15.0, Status::UnknownError},
        {R"({"services": {"requestTimeout": 2}})", "open", 2.0, Status::Timeout},
        {R"({"services": {"requestTimeout": 2.5}})", "read", 2.5, Status::Timeout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // The project file must be written before NewRun, since the engine of that run is the one
        // that uses the setting.
        Project(c.config);
        NewRun();
        Script(c.request, "success", 0, /*never=*/true);
        platform::Time::SetTimeScale(0.00001f); // paused: real time still runs
        TitleStart();
        // Stops 0.2 seconds short of the limit. The ten frames after it add a third of a second:
        // with a limit of 2 that is about 1.8, then 2.13. The margin also covers the few frames
        // that sign-in and open take before a later request begins.
        while (platform::Time::unscaledTime() < c.seconds - 0.2)
            world->Step(1);
        EXPECT_FALSE(LoadEnded());
        world->Step(10);
        EXPECT_EQ(loadFailures, std::vector<Status>{c.expected});
        EXPECT_FALSE(SyncSavedGameData::loadedData());
    }
}

TEST_F(CloudSync, AResultAfterItsTimeOutIsIgnored) {
    Project(R"({"services": {"requestTimeout": 1}})");
    NewRun();
    PutCloud(RecordWithCoins(30));
    // The answer needs 60 frames, two seconds, against a limit of one. The first wait of 1.2
    // seconds passes the limit, and the next two seconds pass the answer.
    Script("read", "success", 60);
    TitleStart();
    world->StepSeconds(1.2);
    ASSERT_EQ(loadFailures, std::vector<Status>{Status::Timeout});
    world->StepSeconds(2.0); // the read's answer arrives now
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_FALSE(SyncSavedGameData::loadedData());
    EXPECT_EQ(SavedGameData::fields().coinCounter, 0);
}

TEST_F(CloudSync, ABadTimeOutSettingIsReportedAndTheDefaultUsed) {
    Project(R"({"services": {"requestTimeout": "soon"}})");
    NewRun();
    // A value of the wrong type falls back to 15 seconds, and the error names the full path of the
    // setting.
    EXPECT_EQ(Zorvik::Services::PlayServiceControl::requestTimeout(), 15.0);
    EXPECT_TRUE(world->Logged("config.services.requestTimeout", platform::LogLevel::Error));
}

TEST_F(CloudSync, ARepeatedLoadDoesNotDoubleItsRequests) {
    NewRun();
    Script("signIn", "failure");
    TitleStart();
    StepUntilLoadEnds();
    ASSERT_EQ(loadFailures, std::vector<Status>{Status::UnknownError});
    Script("signIn", "success");
    // Drops the first attempt's failure, so the sum at the end counts results of the second load
    // alone.
    loadFailures.clear();
    TitleStart();
    TitleStart(); // a second call while the load is under way adds nothing
    StepUntilLoadEnds();
    world->Step(5);
    // One sign-in for the failed attempt and one for the two calls after it, which share a single
    // load.
    EXPECT_EQ(Requests("signIn"), 2);
    EXPECT_EQ(Requests("open"), 1);
    EXPECT_EQ(Requests("read"), 1);
    // Whether the load succeeds or fails, it must report exactly once.
    EXPECT_EQ(loadFailures.size() + static_cast<size_t>(loadedEvents), 1u);
}

TEST_F(CloudSync, AlreadySignedInTheLoadOpensAtOnce) {
    NewRun();
    Script("open", "failure");
    TitleStart();
    StepUntilLoadEnds();
    // The failed open leaves the sign-in standing, which is what lets the next load skip it.
    ASSERT_TRUE(Zorvik::Services::PlayServiceControl::SignedIn());
    Script("open", "success");
    TitleStart();
    EXPECT_EQ(Requests("open"), 2); // in the call itself, no new sign-in
    EXPECT_EQ(Requests("signIn"), 1);
}

TEST_F(CloudSyncPlay, AnUnansweredCommitTimesOutAndTheNextRaiseWritesAgain) {
    Project(R"({"services": {"requestTimeout": 1}})");
    LoadedRun();
    Script("commit", "success", 0, /*never=*/true);
    BankShards(2);
    world->StepSeconds(1.05);
    ASSERT_EQ(Requests("commit"), 1);
    // Passes the one-second limit set above, counted from the commit request near the end of the
    // previous wait.
    world->StepSeconds(1.1);
    EXPECT_EQ(writeFailures, std::vector<Status>{Status::Timeout});
    EXPECT_FALSE(SyncSavedGameData::writingData());
    EXPECT_TRUE(Unsynced());
    const auto facade = world->Events("services.facade");
    ASSERT_EQ(facade.size(), 1u);
    // The services facade traces the timeout with its cause, while the sync's own event records
    // the decision; the failure reaches the listener once.
    EXPECT_EQ(facade[0].data, (platform::Json{{"status", "Timeout"},
                                              {"cause", "commit timed out"},
                                              {"request", "writeBinarySave.failed"}}));
    EXPECT_EQ(world->Events("savedgame.sync").back().data["decision"], "writeFailed");
    Script("commit", "success");
    BankShards(3);
    world->StepSeconds(1.05);
    StepUntilWritten();
    EXPECT_EQ(CoinsIn(Cloud()), 3);
    EXPECT_FALSE(Unsynced());
}

namespace {

// Progress made in play, each piece as the game's writers make it: the key, the record field, the flag.
struct Play {
    std::vector<int> chapters; // reached, the last one with its checkpoint at (x, 1, 0)
    // Used only when chapters is not empty.
    float x = 0;
    std::vector<const char*> letters;
    int coins = -1; // banked shards; -1 leaves them
    // As with coins, -1 leaves the counter alone, so 0 remains a value that can be set.
    int falls = -1, burns = -1;
    bool moveTutorial = false;
};

void Do(const Play& p) {
    // Flags are only added: chapters reached earlier and not listed here keep theirs.
    for (int c : p.chapters) {
        Preferences::SetInt("Chapter_" + std::to_string(c) + "_Unlocked", 1);
        SavedGameData::fields().chapterFlags[size_t(c)] = true;
    }
    if (!p.chapters.empty()) {
        Preferences::SetInt("canload", 1);
        Preferences::SetFloat("x", p.x);
        Preferences::SetFloat("y", 1.f);
        Preferences::SetFloat("z", 0.f);
        SavedGameData::fields().canload = true;
        SavedGameData::fields().playerPos = Vector3(p.x, 1.f, 0.f);
    }
    for (const char* l : p.letters) {
        Preferences::SetInt(l, 1);
        SavedGameData::unlockLetter(l);
    }
    if (p.coins >= 0) {
        Preferences::SetInt("coinsSaved", p.coins);
        SavedGameData::fields().coinCounter = p.coins;
    }
    if (p.falls >= 0) {
        Preferences::SetInt("deathFall", p.falls);
        SavedGameData::fields().deathFall = p.falls;
    }
    if (p.burns >= 0) {
        Preferences::SetInt("deathFire", p.burns);
        SavedGameData::fields().deathFire = p.burns;
    }
    if (p.moveTutorial) {
        Preferences::SetInt("MoveTutorialCompleted", 1);
        SavedGameData::fields().moveTutorActivated = true;
    }
    // Raised last, after keys and record agree, and raised even when nothing else in p is set.
    DataSyncWatcher::Instance()->shouldSync = true;
}

// A record of any length but 79, such as the empty one Cloud() returns for a missing file, reads
// as a cleared flag.
bool Flag(const platform::Bytes& record, int offset) {
    return record.size() == 79 && record[size_t(offset)] != 0;
}
// A result of -1 means there was no full record, which keeps it apart from a real count of 0.
int32_t IntAt(const platform::Bytes& record, int offset) {
    return record.size() == 79 ? platform::ReadInt32LE(record.data() + offset) : -1;
}
float FloatAt(const platform::Bytes& record, int offset) {
    return record.size() == 79 ? platform::ReadFloatLE(record.data() + offset) : -1.f;
}

} // namespace

TEST_F(CloudSyncPlay, AnUnsyncedDeviceMergesWithTheCloudInsteadOfReplacingIt) {
    NewRun();
    platform::Bytes cloud = RecordWithCoins(20);
    // The coin count fills bytes 17 to 20, so the chapter flags start at 21; the letter flags
    // start at 28.
    for (int c = 0; c < 3; ++c)
        cloud[size_t(21 + c)] = 1; // three chapters
    cloud[4] = 1;                  // a checkpoint in chapter 2
    platform::WriteFloatLE(cloud.data() + 5, 1800.f);
    PutCloud(cloud);
    // A new device plays offline before its first cloud read.
    Script("signIn", "failure");
    TitleStart();
    StepUntilLoadEnds();
    // Behind the cloud in coins and position but ahead by one letter, so neither copy could
    // replace the other without a loss.
    Do({.chapters = {0}, .x = 30.f, .letters = {"twoOpen"}, .coins = 1});
    world->StepSeconds(1.05);
    ASSERT_TRUE(Unsynced());

    NewRun();
    TitleStart();
    StepUntilLoadEnds();
    EXPECT_EQ(loadedEvents, 1);
    // The larger count wins, 20 against 1; the two are not added up.
    EXPECT_EQ(SavedGameData::fields().coinCounter, 20);
    EXPECT_TRUE(SavedGameData::fields().chapterFlags[2]);
    EXPECT_TRUE(SavedGameData::fields().letterFlags[1]);
    // The checkpoint comes from the copy that is further on, 1800 against 30, and the event below
    // names the cloud as its source.
    EXPECT_EQ(SavedGameData::fields().playerPos.x, 1800.f);
    // Stored here at once, whatever the title does with the event...
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 20);
    EXPECT_EQ(Preferences::GetInt("Chapter_2_Unlocked"), 1);
    EXPECT_EQ(Preferences::GetInt("twoOpen"), 1);
    EXPECT_EQ(Preferences::GetFloat("x"), 1800.f);
    const auto merged = world->Events("savedgame.sync");
    ASSERT_FALSE(merged.empty());
    EXPECT_EQ(merged.back().data["decision"], "merged");
    EXPECT_EQ(merged.back().data["position"], "cloud");
    // ...and written up.
    world->StepSeconds(1.05);
    StepUntilWritten();
    const platform::Bytes up = Cloud();
    EXPECT_EQ(CoinsIn(up), 20);
    EXPECT_TRUE(Flag(up, 21 + 2));
    EXPECT_TRUE(Flag(up, 28 + 1));
    EXPECT_FALSE(Unsynced());
}

TEST_F(CloudSyncPlay, TwoDevicesEachOfflineInTurnLoseNothing) {
    // Phone A, online: its first progress reaches the cloud.
    LoadedRun();
    Do({.chapters = {0}, .x = 100.f, .letters = {"oneOpen"}, .coins = 5, .falls = 3});
    world->StepSeconds(1.05);
    StepUntilWritten();
    ASSERT_FALSE(Unsynced());

    // Phone B, new and offline.
    UseDevice("phoneB");
    NewRun();
    Script("signIn", "failure");
    TitleStart();
    StepUntilLoadEnds();
    // Each device gets something the other lacks: here the fifth letter, the burns and the
    // tutorial.
    Do({.chapters = {0}, .x = 50.f, .letters = {"fiveOpen"}, .coins = 2, .burns = 7, .moveTutorial = true});
    world->StepSeconds(2.05);
    EXPECT_EQ(Requests("commit"), 0);

    // Phone A, offline now, plays on.
    UseDevice("user");
    NewRun();
    Script("signIn", "failure");
    TitleStart();
    StepUntilLoadEnds();
    Do({.chapters = {1, 2}, .x = 2600.f, .letters = {"twoOpen"}, .coins = 8, .falls = 5});
    world->StepSeconds(2.05);
    EXPECT_EQ(Requests("commit"), 0);
    // Still the 5 from the first online run: neither offline device has reached the cloud.
    EXPECT_EQ(CoinsIn(Cloud()), 5);

    // Both online again, B first, then A.
    for (const char* phone : {"phoneB", "user"}) {
        SCOPED_TRACE(phone);
        UseDevice(phone);
        LoadedRun();
        EXPECT_EQ(loadedEvents, 1);
        // No progress is made in this loop; each phone's stored mark causes its one commit.
        world->StepSeconds(1.05);
        StepUntilWritten();
        EXPECT_EQ(Requests("commit"), 1);
        EXPECT_FALSE(Unsynced());
    }
    const platform::Bytes cloud = Cloud();
    for (int chapter : {0, 1, 2})
        EXPECT_TRUE(Flag(cloud, 21 + chapter)) << "chapter " << chapter;
    for (int letter : {0, 1, 4})
        EXPECT_TRUE(Flag(cloud, 28 + letter)) << "letter " << letter;
    EXPECT_TRUE(Flag(cloud, 40)) << "B's tutorial";
    // B merges its 2 with the cloud's 5 and writes 5, then A merges its 8 with that and writes 8.
    // A's commit keeps B's letter, burns and tutorial because A read B's merged record first.
    EXPECT_EQ(CoinsIn(cloud), 8);
    EXPECT_EQ(IntAt(cloud, 47), 5) << "A's falls";
    EXPECT_EQ(IntAt(cloud, 75), 7) << "B's burns";
    EXPECT_TRUE(Flag(cloud, 4));
    EXPECT_EQ(FloatAt(cloud, 5), 2600.f) << "A's checkpoint is the furthest on";

    // B, in sync now, takes the whole of it into its keys.
    UseDevice("phoneB");
    // B's mark was cleared by its own commit, so this load takes the cloud copy instead of
    // merging, and A's progress lands in B's keys.
    LoadedRun();
    EXPECT_EQ(Preferences::GetInt("Chapter_2_Unlocked"), 1);
    EXPECT_EQ(Preferences::GetInt("twoOpen"), 1);
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 8);
    EXPECT_EQ(Preferences::GetInt("deathFall"), 5);
    EXPECT_EQ(Preferences::GetInt("deathFire"), 7);
    EXPECT_EQ(Preferences::GetFloat("x"), 2600.f);
}

TEST_F(CloudSyncPlay, NothingIsWrittenInTheBackgroundAndProgressGoesUpOnReturn) {
    LoadedRun();
    platform::Application::NotifyBackground(true);
    world->Step(1);
    ASSERT_TRUE(platform::Application::inBackground());
    ASSERT_EQ(platform::Time::timeScale(), 1.f); // nothing here pauses the game
    BankShards(6);
    world->StepSeconds(5.0);
    EXPECT_EQ(Requests("commit"), 0);
    // The flag stays raised in the background, so the first check after the return finds it
    // without a new raise.
    EXPECT_TRUE(DataSyncWatcher::Instance()->shouldSync);
    EXPECT_TRUE(Unsynced());

    platform::Application::NotifyBackground(false);
    world->StepSeconds(1.1);
    StepUntilWritten();
    EXPECT_EQ(Requests("commit"), 1);
    EXPECT_EQ(CoinsIn(Cloud()), 6);
    EXPECT_FALSE(Unsynced());
}

// The record, the sync, its watcher and the services facade belong to the engine: a new one is a new run
// that starts from the start values, whatever the last run left behind.
TEST_F(CloudSyncPlay, ANewEngineStartsAFreshRun) {
    using Zorvik::Services::PlayServiceControl;
    LoadedRun();
    // An unanswered commit leaves the write in flight and the save open when the engine is
    // replaced.
    Script("commit", "success", 1, /*never=*/true);
    BankShards(5);
    SavedGameData::fields().deathFire = 3;
    world->StepSeconds(1.05);
    ASSERT_TRUE(SyncSavedGameData::writingData());
    ASSERT_TRUE(PlayServiceControl::SignedIn());
    ASSERT_TRUE(PlayServiceControl::isSaveOpen());
    DataSyncWatcher::Instance()->shouldSync = true;

    NewRun();
    // Compared before the title start reads the keys, where the 5 shards are still stored. The
    // start record is the version number followed by zeros, the same bytes as a record with no
    // coins.
    EXPECT_EQ(SavedGameData::Bytes(), RecordWithCoins(0));
    EXPECT_FALSE(SyncSavedGameData::loadedData());
    EXPECT_FALSE(SyncSavedGameData::writingData());
    EXPECT_FALSE(PlayServiceControl::SignedIn());
    EXPECT_FALSE(PlayServiceControl::isSaveOpen());
    EXPECT_FALSE(DataSyncWatcher::Instance()->shouldSync);
    // This run's load asks the service again instead of counting as done.
    const int opens = Requests("open");
    TitleStart();
    StepUntilLoadEnds();
    EXPECT_TRUE(LoadEnded());
    EXPECT_EQ(Requests("open"), opens + 1);
}
