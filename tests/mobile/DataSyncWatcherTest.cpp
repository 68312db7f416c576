/*
 * Exercises the component that carries a changed save to the cloud: banking shards raises its
 * shouldSync flag, and a check once a second of game time turns the flag into a commit. The tests
 * start a run, step the simulated world by frames or seconds, then look at the requests made and
 * the flag left behind. Scenes are loaded and unloaded on the way to show which objects and
 * subscriptions outlive them.
 */
#include "platform/scene/Scene.h"
#include "tests/mobile/CloudSyncFixture.h"

using namespace mobiletest;
using Zorvik::DataSyncWatcher;
using Zorvik::SyncSavedGameData;

namespace {

// A title-like subscriber: listens to write failures while it exists.
class WriteFailureListener : public Behaviour {
public:
    // Static, so the count can still be read after the scene holding the component is gone.
    static inline int heard = 0;
    void OnEnabled() override {
        sub_ = SyncSavedGameData::OnFailedToWriteData.Subscribe([](Status) { ++heard; });
    }
    void OnDisabled() override { sub_.Reset(); }

private:
    platform::Subscription sub_;
};

} // namespace

PLATFORM_REGISTER(WriteFailureListener, platform::Behaviour)

TEST_F(CloudSync, InstanceMakesOneWatcherKeptAcrossLoads) {
    NewRun();
    DataSyncWatcher* w = DataSyncWatcher::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gameObject().name, "DataSyncWatcher");
    EXPECT_TRUE(w->gameObject().keptAcrossLoads());
    EXPECT_EQ(DataSyncWatcher::Instance(), w);
    world->engine().UnloadScene(world->engine().activeScene());
    world->Step(1);
    EXPECT_EQ(DataSyncWatcher::Instance(), w);
    EXPECT_EQ(platform::FindObjectsOfType<DataSyncWatcher>().size(), 1u);
}

// Instance returns the watcher already in the scene instead of making a second one, and that
// watcher goes with its scene. The raised flag has to outlive it, or the nine shards would stay
// unsynced.
TEST_F(CloudSync, AFlagRaisedOnAWatcherThatGoesWithItsSceneIsStillWritten) {
    NewRun();
    TitleStart();
    StepUntilLoadEnds();
    platform::Scene* scene = world->Load(
        R"({"objects": [{"name": "DataSyncWatcher", "components": [{"type": "Zorvik::DataSyncWatcher"}]}]})",
        "title.json");
    DataSyncWatcher* found = DataSyncWatcher::Instance();
    ASSERT_EQ(found, &world->Get<DataSyncWatcher>("DataSyncWatcher"));
    EXPECT_FALSE(found->gameObject().keptAcrossLoads());
    BankShards(9);
    world->Step(10);
    world->engine().UnloadScene(scene);
    world->Step(1);
    // The next watcher, made by the next writer, acts on the flag that is still up.
    EXPECT_TRUE(DataSyncWatcher::Instance()->shouldSync);
    world->StepSeconds(1.1);
    // The write ends in a later frame, so poll for it, but for no more than ten frames.
    for (int i = 0; i < 10 && SyncSavedGameData::writingData(); ++i)
        world->Step(1);
    EXPECT_EQ(CoinsIn(Cloud()), 9);
    EXPECT_FALSE(Unsynced());
}

TEST_F(CloudSync, ASubscriberThatWentIsNeverCalled) {
    NewRun();
    platform::Scene* scene =
        world->Load(R"({"objects": [{"name": "Title", "components": [{"type": "WriteFailureListener"}]}]})",
                    "title.json");
    // Other handlers may be subscribed too, so the later check expects one fewer than this and not
    // zero.
    const size_t withListener = SyncSavedGameData::OnFailedToWriteData.handlerCount();
    WriteFailureListener::heard = 0;
    SyncSavedGameData::writeSavedGame(); // no load in this run: fails at once
    EXPECT_EQ(WriteFailureListener::heard, 1);
    world->engine().UnloadScene(scene);
    world->Step(1);
    EXPECT_EQ(SyncSavedGameData::OnFailedToWriteData.handlerCount(), withListener - 1);
    SyncSavedGameData::writeSavedGame();
    EXPECT_EQ(WriteFailureListener::heard, 1);
    EXPECT_EQ(writeFailures.size(), 2u);
}

TEST_F(CloudSync, TheCheckRunsOnceASecondOfGameTime) {
    NewRun();
    TitleStart();
    StepUntilLoadEnds();
    BankShards(1);
    world->StepSeconds(0.9);
    EXPECT_EQ(Requests("commit"), 0);
    // 0.9 s brought no commit; 0.2 s more makes 1.1 s, just past the one-second check.
    world->StepSeconds(0.2);
    EXPECT_EQ(Requests("commit"), 1);
    EXPECT_FALSE(DataSyncWatcher::Instance()->shouldSync);
    // The flag reads and writes through the scene keys too.
    EXPECT_EQ(world->Read("DataSyncWatcher.Zorvik::DataSyncWatcher.shouldSync"), false);
}
