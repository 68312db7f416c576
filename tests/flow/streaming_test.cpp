// The level's small start and streaming helpers: the streaming zone's groups as the camera probe comes and
// goes, the selector's second placement after a scene load, and the frame rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SourceDir.h"
#include "flow/instantiateLevels.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Screen.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/TempDir.h"
#include "tests/flow/LevelScene.h"

using namespace leveltest;
using platform::Preferences;
using platform::testing::World;

namespace {

// A zone at x = 0 and the camera probe (a kinematic trigger) that the test moves in and out.
std::string ZoneScene(const std::string& zone) {
    // The argument is spliced in right after the doorBtn field, so it must open with a comma and
    // hold further fields of the same component. The zone's box is 10 wide around x = 0, and both
    // moving bodies start at x = 40, well outside it. Probe and Stranger differ just in name and
    // in the PlayerCamera tag, so any difference in what the zone does comes from the tag or name.
    return R"({"objects": [
      {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]},
        {"type": "instantiateLevels", "doorBtn": "DoorBtn")" +
           zone + R"(}]},
      {"name": "DoorBtn"},
      {"name": "Probe", "tag": "PlayerCamera", "position": [40, 0, 0],
       "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                      {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]},
      {"name": "Stranger", "position": [40, 0, 0],
       "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                      {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]}],
     "templates": [{"name": "GroupA"}, {"name": "GroupB"}, {"name": "GroupC"}]})";
}

// Copies are told from their template by the "(Clone)" suffix. A copy already marked for removal
// is left out, so a leave counts as done even while the object still sits in the engine's list.
int Copies(const std::string& name) {
    int n = 0;
    for (GameObject* g : platform::Engine::Current().objects())
        if (g->name == name + "(Clone)" && !g->isRemoving()) ++n;
    return n;
}

// Sets the position outright, with y and z at 0, then steps twice so that the trigger change and
// the zone's answer to it are both over before the caller looks.
void MoveTo(World& w, const std::string& who, float x) {
    w.Object(who).transform().SetPosition(Vector3(x, 0, 0));
    w.Step(2);
}

TEST(StreamingZone, TheCameraProbeMakesTheGroupsOnceAndTheirCopiesGoWhenItLeaves) {
    World w(ZoneScene(R"(, "groupSize": 3, "independent_groups": ["GroupA", "GroupB", "GroupC"])"));
    auto& zone = w.Get<instantiateLevels>("Zone");
    // Nothing in the scene text turns DoorBtn off, so finding it inactive here shows that the zone
    // hid it at its start.
    EXPECT_FALSE(w.Object("DoorBtn").activeSelf());
    // The slots are there before anything has entered, while no copy has been made yet.
    EXPECT_EQ(zone.levelObjectGrps.size(), 3u);
    MoveTo(w, "Stranger", 0); // only the camera probe counts
    EXPECT_EQ(Copies("GroupA"), 0);
    MoveTo(w, "Probe", 0);
    EXPECT_TRUE(zone.loaded);
    EXPECT_EQ((std::vector<int>{Copies("GroupA"), Copies("GroupB"), Copies("GroupC")}),
              (std::vector<int>{1, 1, 1}));
    // A second entry without a leave (the probe's collider was switched off and on) makes nothing more.
    auto& probe = w.Get<platform::SphereCollider>("Probe");
    probe.SetEnabled(false);
    w.Step(2);
    probe.SetEnabled(true);
    w.Step(2);
    EXPECT_EQ(Copies("GroupA"), 1);
    // The release count is static, so the test compares against its value just before the leave
    // and not against zero.
    const int releases = platform::SceneManager::assetReleaseCount();
    // The stranger has been inside since its own entry above. Its leave must not be taken for the
    // camera's, or the groups would vanish around the player.
    MoveTo(w, "Stranger", 40);
    EXPECT_EQ(Copies("GroupA"), 1);
    MoveTo(w, "Probe", 40);
    EXPECT_FALSE(zone.loaded);
    EXPECT_EQ((std::vector<int>{Copies("GroupA"), Copies("GroupB"), Copies("GroupC")}),
              (std::vector<int>{0, 0, 0}));
    // One leave asks for one release of assets, although three groups went: the count rises by 1,
    // not by 3.
    EXPECT_EQ(platform::SceneManager::assetReleaseCount(), releases + 1);
    MoveTo(w, "Probe", 0);
    EXPECT_EQ(Copies("GroupB"), 1); // and again on the next entry
}

// Each case gives the zone a list that does not fit its slots or has a hole in it, and checks the
// copies on entry, on a repeated entry and after the leave.
TEST(StreamingZone, GroupsBeyondTheSlotsOrMissingAreLeftOutAndTheZoneStillCountsAsLoaded) {
    struct Case {
        const char* zone;
        std::vector<int> copies; // of A, B, C
        const char* logged;
    };
    // With groupSize 1 just GroupA has a slot, giving 1, 0, 0 and an error. The null entry keeps
    // its place, so GroupC is still made: 1, 0, 1. With groupSize -4 there is no slot at all, so
    // even GroupA is left out.
    const Case cases[] = {
        {R"(, "groupSize": 1, "independent_groups": ["GroupA", "GroupB", "GroupC"])",
         {1, 0, 0},
         "3 groups but groupSize 1"},
        {R"(, "groupSize": 3, "independent_groups": ["GroupA", null, "GroupC"])", {1, 0, 1}, ""},
        {R"(, "groupSize": -4, "independent_groups": ["GroupA"])", {0, 0, 0}, "groupSize -4 is below 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // A new world for each case keeps the copies and the log of one case out of the next.
        World w(ZoneScene(c.zone));
        MoveTo(w, "Probe", 0);
        EXPECT_EQ((std::vector<int>{Copies("GroupA"), Copies("GroupB"), Copies("GroupC")}), c.copies);
        // This holds even for groupSize -4, where nothing was made: loaded records that the entry
        // was handled, not that copies exist.
        EXPECT_TRUE(w.Get<instantiateLevels>("Zone").loaded);
        // An empty text means that the case makes no claim about the log, not that the log must be
        // empty.
        if (*c.logged) {
            EXPECT_TRUE(w.Logged(c.logged, platform::LogLevel::Error));
        }
        // Staying inside never doubles a group; leaving takes away what was made.
        auto& probe = w.Get<platform::SphereCollider>("Probe");
        // Switching the collider off and on gives a second entry with no leave between, the same
        // trick as in the test above.
        probe.SetEnabled(false);
        w.Step(2);
        probe.SetEnabled(true);
        w.Step(2);
        EXPECT_EQ((std::vector<int>{Copies("GroupA"), Copies("GroupB"), Copies("GroupC")}), c.copies);
        MoveTo(w, "Probe", 40);
        EXPECT_EQ(Copies("GroupA") + Copies("GroupB") + Copies("GroupC"), 0);
    }
}

// A data directory whose build list holds the test level, so that it loads as a scene load does.
class SceneLoad : public ::testing::Test {
protected:
    // Must stay above root: members are initialised in order of declaration, and root takes its
    // path from this directory.
    platform::testing::TempDir tmp{"corvel-flow"};
    std::string root = tmp.path();
    void SetUp() override {
        std::filesystem::create_directories(root + "/scenes");
        const std::string data = std::string(CORVEL_SOURCE_DIR) + "/data";
        // The project's real settings are the base and just the build list is replaced below. The
        // last two arguments make bad input throw and let the file contain comments.
        platform::Json project =
            platform::Json::parse(std::ifstream(data + "/project.json"), nullptr, true, true);
        project["buildList"] = platform::Json::parse(R"([
            {"index": 2, "name": "EPISODE01", "file": "scenes/level.json"},
            {"index": 3, "name": "StartMenu", "file": "scenes/menu.json"},
            {"index": 4, "name": "Stub", "file": "scenes/stub.json"}])");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before any world reads it. The scene files below are written the same way.
        std::ofstream(root + "/project.json") << project.dump();
        std::filesystem::copy_file(data + "/audio.json", root + "/audio.json");
        Options o;
        o.extra = R"([{"name": "Mover", "components": [{"type": "moveToCheck"}]}])";
        std::ofstream(root + "/scenes/level.json") << Scene(o);
        std::ofstream(root + "/scenes/menu.json") << R"({"objects": [{"name": "MenuThing"}]})";
        std::ofstream(root + "/scenes/stub.json")
            << R"({"objects": [{"name": "Jumper", "components": [{"type": "testload"}]}]})";
    }
    // The keys are set once the world exists but before the load is asked for, so the level finds
    // them when it starts. The load takes effect during the single step.
    std::unique_ptr<World> Load(const std::function<void()>& keys) {
        platform::testing::WorldOptions wo;
        wo.dataRoot = root;
        auto w = std::make_unique<World>(wo);
        keys();
        platform::SceneManager::LoadScene("EPISODE01");
        w->Step(1);
        return w;
    }
};

TEST_F(SceneLoad, TheSecondPlacementActsOnlyOnASelectorStart) {
    struct Case {
        const char* what;
        std::function<void()> keys;
        Vector3 hero;
    };
    // A prevScene of 1 marks a start from the selector, and the continue case sets its own keys
    // through Continue. Its leftover CheckPoint0 would pull the hero away from x = 30 if the
    // placement looked at startingPoint alone. A name that matches no checkpoint leaves the hero
    // at the parking position.
    const Case cases[] = {
        // "startingPoint" is left from an earlier new game; the continue must not be moved.
        {"continue",
         [] { Continue(Vector3(30, 1, 0)), Preferences::SetString("startingPoint", "CheckPoint0"); },
         Vector3(30, 1, 0)},
        {"selector",
         [] { Preferences::SetInt("prevScene", 1), Preferences::SetString("startingPoint", "CheckPoint38"); },
         Vector3(kChapterX[5], 11, 0)},
        {"selector to nowhere",
         [] { Preferences::SetInt("prevScene", 1), Preferences::SetString("startingPoint", "Nowhere"); },
         gameLoader::PARKING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = Load(c.keys);
        EXPECT_NEAR(w->Object("Player").transform().position().x, c.hero.x, 0.05f);
        // The height has ten times the tolerance of x, which leaves room for the hero to begin
        // falling within the step.
        EXPECT_NEAR(w->Object("Player").transform().position().y, c.hero.y, 0.5f);
        // Guards the setup: the hero must have been placed by a scene load through the build list,
        // not by a scene handed straight to the world.
        EXPECT_NE(w->Events("scene.load").size(), 0u);
    }
}

TEST_F(SceneLoad, TheStubSceneJumpsToTheStartMenu) {
    platform::testing::WorldOptions wo;
    wo.dataRoot = root;
    World w(wo);
    platform::SceneManager::LoadScene("Stub");
    w.Step(1);
    // The first step brings the stub scene, with Jumper still in it. Its own request for the menu
    // is carried out in the second step, so both steps are needed.
    ASSERT_NE(GameObject::Find("Jumper"), nullptr);
    w.Step(1);
    EXPECT_NE(GameObject::Find("MenuThing"), nullptr);
    EXPECT_EQ(GameObject::Find("Jumper"), nullptr);
    // The event carries the name from the build list, not the file name.
    EXPECT_EQ(w.Events("scene.load").back().data["scene"], "StartMenu");
}

TEST(FrameRate, AsksForThirtyFramesASecond) {
    World w;
    // The rate is static, so it is first set to a value other than 30. Otherwise a 30 left by
    // something else would pass the test without the component.
    platform::Screen::SetTargetFrameRate(0);
    w.Load(R"({"objects": [{"name": "Rate", "components": [{"type": "frameRate"}]}]})");
    EXPECT_EQ(platform::Screen::targetFrameRate(), 30);
}

} // namespace
