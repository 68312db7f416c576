// Scene management: when loads apply, which request wins, what survives, asynchronous progress and
// completion, unloads, and the after-load callback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Prelude.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

using platform::LoadMode;
using platform::SceneManager;
using platform::SceneOperation;
using platform::testing::World;
using platform::testing::WorldOptions;
namespace fs = std::filesystem;

namespace {

// One vector shared by the probes of all scenes, so entries written by a destroyed scene can still
// be compared in order with those of its successor. It lasts for the whole process, which is why
// SetUp empties it before each test.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Outlives the probes, which go with their scene.
std::vector<float>& Progress() {
    static std::vector<float> p;
    return p;
}

// Writes its callbacks into the journal under its label, so a test can check the order in which
// different objects heard of a load. It can also start a load itself and record what it finds when
// its routine resumes.
class SceneProbe : public Behaviour {
public:
    std::string label;
    std::string loadOnStart; // async load started by the probe's own routine
    bool keepSelf = false;
    int resumedFrame = -1;
    bool oldSceneThereAtResume = false;
    // Empty until LoadAndWait assigns it. OnUpdate tests it first, so probes without a loadOnStart
    // add nothing to Progress().
    SceneOperation op;

    void OnCreated() override {
        Journal().push_back(label + ".created");
        // Done on creation, so the object is already marked before a later load can replace its
        // scene.
        if (keepSelf) platform::KeepAcrossLoads(&gameObject());
    }
    void OnStart() override {
        Journal().push_back(label + ".start");
        if (!loadOnStart.empty()) StartRoutine(LoadAndWait());
    }
    void OnUpdate() override {
        // Takes one sample per frame while the probe lives, so the number of samples also tells
        // how many frames the load took.
        if (op) Progress().push_back(op.progress());
    }
    void OnSceneLoaded(int index) override { Journal().push_back(label + ".loaded" + std::to_string(index)); }
    Routine LoadAndWait() {
        // Stored in the member before the wait, so that OnUpdate and the test can read the
        // operation while the routine is suspended.
        op = SceneManager::LoadSceneAsync(loadOnStart);
        co_await op;
        resumedFrame = Time::frameCount();
        // Looked up right after resuming, because the answer changes once the old scene has been
        // removed.
        oldSceneThereAtResume = GameObject::Find("TitleThing") != nullptr;
        Journal().push_back(label + ".resumed");
    }
};
// The three listed fields are the ones the scene files below set by name; the members that hold
// results are left out.
PLATFORM_REGISTER(SceneProbe, platform::Behaviour, FIELDS(label, loadOnStart, keepSelf))

// A data root with a build list of three small scenes.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        Progress().clear();
        fs::create_directories(root + "/scenes");
        // Index 1 is skipped on purpose of the lookup: EPISODE01 is the second entry but has index
        // 2, so a lookup by position would find the wrong scene.
        Write("project.json", R"({"buildList": [
            {"index": 0, "name": "title", "file": "scenes/title.json"},
            {"index": 2, "name": "EPISODE01", "file": "scenes/level.json"},
            {"index": 3, "name": "StartMenu", "file": "scenes/menu.json"},
            {"index": 4, "name": "broken", "file": "scenes/broken.json"}]})");
        Write("scenes/title.json", R"({"scene": "title", "objects": [
            {"name": "TitleThing", "components": [{"type": "SceneProbe", "label": "title"}]},
            {"name": "Keeper", "components": [{"type": "SceneProbe", "label": "keeper", "keepSelf": true}]}]})");
        Write("scenes/level.json", R"({"scene": "EPISODE01", "objects": [
            {"name": "LevelThing", "components": [{"type": "SceneProbe", "label": "level"}]}]})");
        // Has no "scene" key, so the name StartMenu can come only from the build list.
        Write("scenes/menu.json", R"({"objects": [{"name": "MenuThing"}]})");
        // Well-formed JSON that names a component type nobody registered, so it fails as a scene
        // and not as a text.
        Write("scenes/broken.json",
              R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it. An existing file is replaced, which lets a test swap title.json before
    // calling Start.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root + "/" + rel) << text; }
    // Loads the first scene through the engine and not through SceneManager; the tests that count
    // "scene.load" events expect only their own request. The index must be in the build list,
    // since the result of FindScene is used unchecked.
    std::unique_ptr<World> Start(int buildIndex = 0) {
        WorldOptions o;
        o.dataRoot = root;
        auto w = std::make_unique<World>(o);
        w->engine().LoadSceneFile(root + "/" + w->engine().project().FindScene(buildIndex)->file, buildIndex);
        return w;
    }
    // Must stay above root, which is initialised from it: members are initialised in the order
    // they are declared.
    platform::testing::TempDir temp{"corvel-scenes"};
    const std::string root = temp.path();
};

TEST_F(Scenes, ALoadAppliesAtTheEndOfTheFrameAndTheLastRequestWins) {
    auto w = Start();
    w->Step(1);
    SceneManager::LoadScene("StartMenu");
    SceneManager::LoadScene(2); // same frame: replaces the first
    EXPECT_NE(GameObject::Find("TitleThing"), nullptr) << "nothing changes inside the request";
    // The requests were made between frames 1 and 2, so the load applies at the end of frame 2,
    // the frame the event below must carry.
    w->Step(1);
    EXPECT_EQ(GameObject::Find("TitleThing"), nullptr);
    EXPECT_EQ(GameObject::Find("MenuThing"), nullptr);
    EXPECT_NE(GameObject::Find("LevelThing"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
    EXPECT_EQ(SceneManager::activeSceneName(), "EPISODE01");
    auto loads = w->Events("scene.load");
    // One event for two requests: the replaced one leaves no load in the trace.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].data["scene"], "EPISODE01");
    EXPECT_EQ(loads[0].data["mode"], "single");
    EXPECT_EQ(loads[0].frame, 2);
}

TEST_F(Scenes, KeptObjectsSurviveAndEveryoneHearsTheLoadBeforeTheNewStarts) {
    auto w = Start();
    w->Step(1);
    // Drops the entries of the first scene's creation and start, so the comparison below holds
    // only what the load caused.
    Journal().clear();
    SceneManager::LoadScene("EPISODE01");
    w->Step(1);
    ASSERT_NE(GameObject::Find("Keeper"), nullptr);
    // The list is exact: "title" is missing because its object was gone before the callback, and
    // "level.start" because starting waits for the next frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"level.created", "keeper.loaded2", "level.loaded2"}));
    w->Step(1);
    EXPECT_EQ(Journal().back(), "level.start");
}

TEST_F(Scenes, AdditiveLoadsAndUnloadsByBuildIndex) {
    auto w = Start();
    SceneManager::LoadScene("EPISODE01", LoadMode::Additive);
    w->Step(1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0) << "an additive load leaves the active scene";
    EXPECT_NE(GameObject::Find("TitleThing"), nullptr);
    SceneOperation op = SceneManager::UnloadSceneAsync(2);
    // The unload too is only a request until the frame ends.
    EXPECT_FALSE(op.isDone());
    w->Step(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("LevelThing"), nullptr);
    EXPECT_NE(GameObject::Find("TitleThing"), nullptr);

    // Redundant unloads: a scene no longer loaded, then the only scene; both harmless.
    SceneManager::UnloadSceneAsync(2);
    // Both requests wait for the same frame and are answered in the order made, which the indices
    // of the events below rely on.
    SceneManager::UnloadSceneAsync(0);
    w->Step(1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(GameObject::Find("TitleThing"), nullptr);
    auto unloads = w->Events("scene.unload");
    ASSERT_EQ(unloads.size(), 3u);
    EXPECT_EQ(unloads[0].data["result"], "unloaded");
    EXPECT_EQ(unloads[1].data["result"], "not loaded");
    EXPECT_EQ(unloads[2].data["result"], "only scene");
    // The refused unloads show up as results in the trace and not as log lines.
    EXPECT_TRUE(w->Logs().empty());
}

TEST_F(Scenes, AnUnloadOfASceneThatALoadReplacesDoesNothingMore) {
    auto w = Start();
    SceneManager::LoadScene("EPISODE01", LoadMode::Additive);
    w->Step(1);
    // The unload is queued first and the single load second; the load then takes scene 0 away
    // itself, so the unload ends as "replaced".
    SceneManager::UnloadSceneAsync(0);
    SceneManager::LoadScene("StartMenu");
    w->Step(1);
    EXPECT_EQ(w->Events("scene.unload").back().data["result"], "replaced");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::activeSceneName(), "StartMenu") << "named from the build list";
}

TEST_F(Scenes, AsynchronousLoadReportsProgressAndResumesItsWaiterBeforeTheOldSceneGoes) {
    Write("scenes/title.json", R"({"objects": [
        {"name": "TitleThing", "components": [{"type": "SceneProbe", "label": "title", "loadOnStart": "EPISODE01"}]}]})");
    auto w = Start();
    // Valid only while the title scene is loaded. After the third step the probe is gone, so the
    // later checks read the journal and the samples instead.
    auto& probe = w->Get<SceneProbe>("TitleThing");
    w->Step(1); // start: the load is requested in frame 1
    EXPECT_FALSE(probe.op.isDone());
    w->Step(1);
    w->Step(1); // completes at the end of frame 3 (three frames)
    // Frame 1 samples 0, frame 2 one third and frame 3 two thirds. The load completes after the
    // updates of frame 3, so the probe never samples 1.
    EXPECT_EQ(Progress(), (std::vector<float>{0.f, 1.f / 3, 2.f / 3}));
    EXPECT_EQ(GameObject::Find("TitleThing"), nullptr);
    EXPECT_NE(GameObject::Find("LevelThing"), nullptr);
    auto j = Journal();
    auto resumed = std::find(j.begin(), j.end(), "title.resumed");
    auto created = std::find(j.begin(), j.end(), "level.created");
    ASSERT_NE(resumed, j.end()) << "the waiting routine ran in the completing frame";
    EXPECT_LT(resumed, created) << "before the old scene went and the new one came";
    auto loads = w->Events("scene.load");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].frame, 3);
    EXPECT_TRUE(loads[0].data["async"]);
}

TEST_F(Scenes, TheWaiterSeesTheOldSceneAndADoneOperationNeedsNoWait) {
    // Here the probe sits on an object that is kept, so its fields can still be read after the
    // load, while TitleThing marks the old scene.
    Write("scenes/title.json", R"({"objects": [
        {"name": "TitleThing"},
        {"name": "Loader", "keepAcrossLoads": true,
         "components": [{"type": "SceneProbe", "label": "loader", "loadOnStart": "EPISODE01"}]}]})");
    auto w = Start();
    auto& probe = w->Get<SceneProbe>("Loader");
    w->Step(3);
    EXPECT_EQ(probe.resumedFrame, 3);
    EXPECT_TRUE(probe.oldSceneThereAtResume);
    EXPECT_EQ(probe.op.progress(), 1.f);
    // Awaiting a finished operation goes straight on.
    probe.resumedFrame = -1;
    // The probe is passed as a parameter and not captured: a coroutine keeps copies of its
    // parameters, but captures live in the lambda object, a temporary that ends with this
    // statement.
    probe.StartRoutine([](SceneProbe* p) -> Routine {
        co_await p->op;
        p->resumedFrame = Time::frameCount();
    }(&probe));
    // No frame was stepped since the reset to -1, so the routine ran to its end inside
    // StartRoutine, with the frame count still at 3.
    EXPECT_EQ(probe.resumedFrame, 3);
}

TEST_F(Scenes, UnknownOrBrokenScenesAreReportedAndLeaveTheCurrentOne) {
    auto w = Start();
    SceneManager::LoadScene("nowhere");
    // An unknown name is reported by the request itself, before any frame is stepped.
    EXPECT_TRUE(w->Logged("Scene \"nowhere\" is not in the build list", platform::LogLevel::Error));
    SceneOperation op = SceneManager::LoadSceneAsync(7);
    // An unknown index gives an empty operation that still counts as done, so code polling
    // isDone() does not wait forever.
    EXPECT_FALSE(op);
    EXPECT_TRUE(op.isDone());
    // This name is in the build list, so the request passes the check that stopped "nowhere" and
    // the fault lies in the file.
    SceneManager::LoadScene("broken");
    w->Step(1);
    EXPECT_TRUE(w->Logged("Scene \"broken\" not loaded", platform::LogLevel::Error));
    EXPECT_TRUE(w->Logged("NoSuchType"));
}

TEST_F(Scenes, AssetReleaseAndCollectionAreCountedAndTraced) {
    auto w = Start();
    SceneManager::UnloadUnusedAssets();
    SceneManager::UnloadUnusedAssets();
    SceneManager::CollectGarbage();
    // Two calls without a frame between them count as two and leave two events; they are not
    // merged.
    EXPECT_EQ(SceneManager::assetReleaseCount(), 2);
    EXPECT_EQ(SceneManager::garbageCollectCount(), 1);
    EXPECT_EQ(w->Events("scene.releaseAssets").size(), 2u);
    EXPECT_EQ(w->Events("scene.collectGarbage").size(), 1u);
}

} // namespace
