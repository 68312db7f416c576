/*
 * Drives the static play-service facade against a scripted service and checks both the events it
 * raises and the requests it lets through. The usual path is initialize, signIn, a step or two for
 * the answer, then achievement or save calls whose results arrive as events in later frames. Calls
 * made in the wrong state are either dropped with a log entry or, for a save write, failed inside
 * the call. The save tests also follow the open handle, which a commit closes, so that the next
 * write has to open again.
 */
#include "tests/mobile/CloudSyncFixture.h"

using namespace mobiletest;
using Zorvik::Services::PlayServiceControl;

namespace {

// Counts the facade's achievement events of one test.
struct AchievementEvents {
    int unlocked = 0, failedUnlock = 0, signedIn = 0, signedOut = 0, loaded = 0, failedLoad = 0;
    // Declared after the counters, so it is destroyed before them: the handlers write into those
    // counters.
    std::vector<platform::Subscription> subs;
    // The handlers capture this, so the object must stay where it was constructed; the tests keep
    // it as a local.
    AchievementEvents() {
        subs.push_back(PlayServiceControl::OnUnlockedAchievement.Subscribe([this] { ++unlocked; }));
        subs.push_back(PlayServiceControl::OnFailedToUnlockAchievement.Subscribe([this] { ++failedUnlock; }));
        subs.push_back(PlayServiceControl::OnSignedIn.Subscribe([this] { ++signedIn; }));
        subs.push_back(PlayServiceControl::OnSignedOut.Subscribe([this] { ++signedOut; }));
        subs.push_back(PlayServiceControl::OnLoadedAchievements.Subscribe(
            [this](const std::vector<Zorvik::Services::AchievementDescription>&) { ++loaded; }));
        subs.push_back(PlayServiceControl::OnFailedToLoadAchievements.Subscribe([this] { ++failedLoad; }));
    }
};

} // namespace

TEST_F(CloudSync, UnlocksNeedASignedInPlayer) {
    NewRun();
    AchievementEvents ev;
    PlayServiceControl::unlockAchievement("ach-swing");
    world->Step(3);
    EXPECT_EQ(Requests("unlock"), 0);
    // A dropped unlock raises neither event, so a caller waiting for one of them would wait
    // forever; only the facade's log entry tells of it.
    EXPECT_EQ(ev.unlocked + ev.failedUnlock, 0);
    ASSERT_EQ(world->Events("services.facade").size(), 1u);
    EXPECT_EQ(world->Events("services.facade")[0].data["request"], "unlockAchievement.dropped");

    PlayServiceControl::showAchievementUI();
    PlayServiceControl::signIn(); // before initialize: nothing
    world->Step(2);
    EXPECT_EQ(Requests("signIn"), 0);
    PlayServiceControl::initialize();
    // The repeated call has to add no request: the total of three checked below has room for one
    // initialize only.
    PlayServiceControl::initialize();
    PlayServiceControl::signIn();
    world->Step(2);
    ASSERT_TRUE(PlayServiceControl::SignedIn());
    EXPECT_EQ(ev.signedIn, 1);

    EXPECT_TRUE(world->Events("service.request").size() == 3u); // initialize, activate, sign-in
    PlayServiceControl::showAchievementUI();
    EXPECT_EQ(world->Events("service.request").back().data["kind"], "gameService.showAchievements");
    PlayServiceControl::unlockAchievement("ach-swing");
    EXPECT_EQ(ev.unlocked, 0); // never inside the request
    world->Step(2);
    EXPECT_EQ(Requests("unlock"), 1);
    EXPECT_EQ(ev.unlocked, 1);

    Script("unlock", "failure");
    PlayServiceControl::unlockAchievement("ach-crow");
    world->Step(2);
    EXPECT_EQ(ev.failedUnlock, 1);

    PlayServiceControl::signOut();
    // No step is needed here: sign-out raises its event within the call, while sign-in was given
    // two frames for its answer.
    EXPECT_EQ(ev.signedOut, 1);
    EXPECT_FALSE(PlayServiceControl::SignedIn());
    PlayServiceControl::unlockAchievement("ach-swing");
    world->Step(2);
    // Still the two from before, ach-swing and ach-crow; the unlock after sign-out asked for
    // nothing.
    EXPECT_EQ(Requests("unlock"), 2);
}

TEST_F(CloudSync, AchievementProgressComesFromTheLastLoadedList) {
    NewRun();
    AchievementEvents ev;
    PlayServiceControl::initialize();
    PlayServiceControl::signIn();
    world->Step(2);
    // An id with no loaded entry reads as 0, the same value ach-c gives at the end after a good
    // load.
    EXPECT_EQ(PlayServiceControl::getAchievementProgress("ach-a"), 0.f);
    PlayServiceControl::loadAchievements(); // nothing unlocked yet: an empty list
    world->Step(2);
    // A load that brings back an empty list is reported as a failure, not as a loaded list of size
    // zero.
    EXPECT_EQ(ev.failedLoad, 1);
    EXPECT_TRUE(world->Logged("[INIT] Start loading achievements..."));

    PlayServiceControl::unlockAchievement("ach-a");
    PlayServiceControl::incrementAchievement("ach-b", 30);
    world->Step(2);
    // Progress is served from the stored list, so the unlock and the increment show only after
    // loading again: 100 for the unlocked one, 30 for the one incremented by 30.
    PlayServiceControl::loadAchievements();
    world->Step(2);
    EXPECT_EQ(ev.loaded, 1);
    EXPECT_EQ(PlayServiceControl::getAchievementProgress("ach-a"), 100.f);
    EXPECT_EQ(PlayServiceControl::getAchievementProgress("ach-b"), 30.f);
    EXPECT_EQ(PlayServiceControl::getAchievementProgress("ach-c"), 0.f);
}

TEST_F(CloudSync, UnansweredUnlockTimesOutAsAFailure) {
    // Set before NewRun so that the run starts with the one-second limit; the 1.2 s stepped below
    // then passes it.
    Project(R"({"services": {"requestTimeout": 1}})");
    NewRun();
    AchievementEvents ev;
    PlayServiceControl::initialize();
    PlayServiceControl::signIn();
    world->Step(2);
    Script("unlock", "success", 0, /*never=*/true);
    PlayServiceControl::unlockAchievement("ach-a");
    world->StepSeconds(1.2);
    EXPECT_EQ(ev.failedUnlock, 1);
    EXPECT_EQ(ev.unlocked, 0);
    ASSERT_EQ(world->Events("services.facade").size(), 1u);
    EXPECT_EQ(world->Events("services.facade")[0].data,
              (platform::Json{{"id", "ach-a"}, {"request", "unlockAchievement.timeout"}}));
}

namespace {

// The facade's own write results, heard directly.
struct WriteResults {
    int written = 0;
    // Keeps every status in order, so a test can check both the reason and that a failure came
    // just once.
    std::vector<Status> failed;
    std::vector<platform::Subscription> subs;
    WriteResults() {
        subs.push_back(PlayServiceControl::OnWrittenBinarySave.Subscribe([this] { ++written; }));
        subs.push_back(PlayServiceControl::OnFailedToWriteBinarySave.Subscribe(
            [this](Status s) { failed.push_back(s); }));
    }
};

// Gives an empty string both when there is no facade event and when the last one carries no cause.
std::string LastFacadeCause(platform::testing::World& w) {
    auto ev = w.Events("services.facade");
    return ev.empty() ? std::string() : ev.back().data.value("cause", std::string());
}

} // namespace

TEST_F(CloudSync, AWriteBeforeAnyOpenFailsAtOnceAndAsksTheServiceNothing) {
    NewRun();
    PlayServiceControl::initialize();
    PlayServiceControl::signIn();
    world->Step(2);
    ASSERT_TRUE(PlayServiceControl::SignedIn()); // the service would take any request
    WriteResults r;
    // Counts requests of all kinds, so an open sent on behalf of the write would show up as well.
    const size_t before = hub().requests().size();
    PlayServiceControl::writeBinarySave(Zorvik::SavedGameData::Bytes());
    EXPECT_EQ(r.failed, std::vector<Status>{Status::SaveIsClosed}) << "in the call itself";
    world->Step(5);
    EXPECT_EQ(hub().requests().size(), before);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(r.failed.size(), 1u);
    EXPECT_EQ(LastFacadeCause(*world), "no open in this run");
}

TEST_F(CloudSync, AReopenThatHandsBackAClosedHandleIsTriedOnceThenSaveIsClosed) {
    NewRun();
    TitleStart();
    StepUntilLoadEnds();
    ASSERT_TRUE(Zorvik::SyncSavedGameData::loadedData());
    WriteResults r;
    BankShards(1);
    world->StepSeconds(1.05);
    for (int i = 0; i < 10 && r.written == 0; ++i)
        world->Step(1);
    ASSERT_EQ(r.written, 1); // committed on the load's handle, which the commit closed
    // The next open reports success but gives a handle that is already closed, so the facade has
    // to look at the handle and not just at the status.
    hub().Script("gameService.open", {"success", 1, false, /*closedHandle=*/true});
    BankShards(2);
    world->StepSeconds(1.05);
    for (int i = 0; i < 10 && r.failed.empty(); ++i)
        world->Step(1);
    world->StepSeconds(3.0); // room for any further attempt
    EXPECT_EQ(Requests("open"), 2) << "the load's open and one re-open";
    // The one commit belongs to the first write; the second never got a usable handle to commit
    // on.
    EXPECT_EQ(Requests("commit"), 1);
    EXPECT_EQ(r.failed, std::vector<Status>{Status::SaveIsClosed});
    EXPECT_EQ(writeFailures, std::vector<Status>{Status::SaveIsClosed});
    // The status matches that of a write before any open, so the cause is what tells the two cases
    // apart.
    EXPECT_EQ(LastFacadeCause(*world), "re-opened handle closed");
}

// An open that succeeds with a closed handle ends the load with no read sent, and the 30 coins in
// the cloud leave the local counter at 0.
TEST_F(CloudSync, ALoadWhoseOpenHandsBackAClosedHandleEndsAtOnce) {
    NewRun();
    PutCloud(RecordWithCoins(30));
    hub().Script("gameService.open", {"success", 1, false, /*closedHandle=*/true});
    TitleStart();
    StepUntilLoadEnds(10); // far less than the time-out
    EXPECT_EQ(loadFailures, std::vector<Status>{Status::SaveIsClosed});
    EXPECT_EQ(Requests("read"), 0);
    EXPECT_FALSE(Zorvik::SyncSavedGameData::loadedData());
    EXPECT_EQ(Zorvik::SavedGameData::fields().coinCounter, 0);
}

TEST(PlayServiceStatusMap, ServiceCodesToGameStatuses) {
    using S = Zorvik::Services::PlayServiceRequestStatus;
    // Codes 1 and -1 to -4 have statuses of their own; -5, 0 and 2 stand for everything else and
    // fall to UnknownError.
    const std::pair<int, S> cases[] = {
        {1, S::Success},   {-1, S::Timeout},      {-2, S::InternalError}, {-3, S::AuthenticationError},
        {-4, S::BadInput}, {-5, S::UnknownError}, {0, S::UnknownError},   {2, S::UnknownError}};
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(PlayServiceControl::_mapSavedGameRequestStatus(code), expected) << code;
    // The numeric values are pinned too, so inserting or reordering enumerators fails here.
    EXPECT_EQ(static_cast<int>(S::UnknownError), 7);
    EXPECT_EQ(static_cast<int>(S::SaveIsClosed), 6);
    EXPECT_EQ(static_cast<int>(S::InvalidData), 5);
}
