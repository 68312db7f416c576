#include "tests/mobile/CloudSyncFixture.h"

using namespace mobiletest;
using Zorvik::Services::PlayServiceControl;

namespace {

// Counts the facade's achievement events of one test.
struct AchievementEvents {
    int unlocked = 0, failedUnlock = 0, signedIn = 0, signedOut = 0, loaded = 0, failedLoad = 0;
    std::vector<platform::Subscription> subs;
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
    EXPECT_EQ(ev.unlocked + ev.failedUnlock, 0);
    ASSERT_EQ(world->Events("services.facade").size(), 1u);
    EXPECT_EQ(world->Events("services.facade")[0].data["request"], "unlockAchievement.dropped");

    PlayServiceControl::showAchievementUI();
    PlayServiceControl::signIn(); // before initialize: nothing
    world->Step(2);
    EXPECT_EQ(Requests("signIn"), 0);
    PlayServiceControl::initialize();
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
    EXPECT_EQ(ev.signedOut, 1);
    EXPECT_FALSE(PlayServiceControl::SignedIn());
    PlayServiceControl::unlockAchievement("ach-swing");
    world->Step(2);
    EXPECT_EQ(Requests("unlock"), 2);
}

TEST_F(CloudSync, AchievementProgressComesFromTheLastLoadedList) {
    NewRun();
    AchievementEvents ev;
    PlayServiceControl::initialize();
    PlayServiceControl::signIn();
    world->Step(2);
    EXPECT_EQ(PlayServiceControl::getAchievementProgress("ach-a"), 0.f);
    PlayServiceControl::loadAchievements(); // nothing unlocked yet: an empty list
    world->Step(2);
    EXPECT_EQ(ev.failedLoad, 1);
    EXPECT_TRUE(world->Logged("[INIT] Start loading achievements..."));

    PlayServiceControl::unlockAchievement("ach-a");
    PlayServiceControl::incrementAchievement("ach-b", 30);
    world->Step(2);
    PlayServiceControl::loadAchievements();
    world->Step(2);
    EXPECT_EQ(ev.loaded, 1);
    EXPECT_EQ(PlayServiceControl::getAchievementProgress("ach-a"), 100.f);
    EXPECT_EQ(PlayServiceControl::getAchievementProgress("ach-b"), 30.f);
    EXPECT_EQ(PlayServiceControl::getAchievementProgress("ach-c"), 0.f);
}

TEST_F(CloudSync, UnansweredUnlockTimesOutAsAFailure) {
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
}

TEST(PlayServiceStatusMap, ServiceCodesToGameStatuses) {
    using S = Zorvik::Services::PlayServiceRequestStatus;
    const std::pair<int, S> cases[] = {
        {1, S::Success},   {-1, S::Timeout},      {-2, S::InternalError}, {-3, S::AuthenticationError},
        {-4, S::BadInput}, {-5, S::UnknownError}, {0, S::UnknownError},   {2, S::UnknownError}};
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(PlayServiceControl::_mapSavedGameRequestStatus(code), expected) << code;
    EXPECT_EQ(static_cast<int>(S::UnknownError), 7);
    EXPECT_EQ(static_cast<int>(S::SaveIsClosed), 6);
    EXPECT_EQ(static_cast<int>(S::InvalidData), 5);
}
