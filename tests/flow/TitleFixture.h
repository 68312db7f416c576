#pragma once
// The title scene of data/scenes/title.json, loaded as build index 0 of the project's build list (the
// level it loads is the demo level), with helpers to press its buttons as a pointer would, to step to its
// menu, and to put a record into the cloud as another device would have.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "flow/StartGameMenu.h"
#include "mobile/SavedGameData.h"
#include "mobile/SyncSavedGameData.h"
#include "platform/runtime/SceneManager.h"
#include "platform/services/GameService.h"
#include "platform/services/ServiceHub.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace titletest {

using platform::testing::World;
using platform::testing::WorldOptions;

class Title : public ::testing::Test {
public:
    platform::testing::TempDir tmp{"corvel-title"};
    std::string dir = tmp.path(); // the user data directory of every run of the test
    std::unique_ptr<World> world;

    void TearDown() override { EndRun(); }
    void EndRun() {
        if (world) world->engine().Shutdown();
        world.reset();
    }
    // A new run of the program on this device: `before` writes keys or scripts the service first.
    void NewRun(const std::function<void()>& before = {}) {
        EndRun();
        WorldOptions o;
        o.userDataDir = dir;
        world = std::make_unique<World>(o);
        if (before) before();
    }
    // The title scene comes at the end of this frame and starts in the next.
    void OpenTitle() {
        platform::SceneManager::LoadScene(0);
        world->Step(1);
    }
    void Run(const std::function<void()>& before = {}) {
        NewRun(before);
        OpenTitle();
    }

    StartGameMenu& menu() { return world->Get<StartGameMenu>("TitleMenu"); }
    bool Active(const std::string& path) { return world->Object(path).activeInHierarchy(); }
    bool InLevel() { return GameObject::Find("MAIN CONTROLLER") != nullptr; }
    std::vector<platform::TraceEvent> TitleSteps(const std::string& step) {
        std::vector<platform::TraceEvent> out;
        for (const auto& e : world->Events("title"))
            if (e.data["step"] == step) out.push_back(e);
        return out;
    }
    // Steps until `done`, at most `frames`; true when it came.
    bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world->Step(1);
        }
        return done();
    }
    bool WaitForMenu() {
        return StepUntil([&] { return menu().hasStarted() && Active("StartES"); }, 700);
    }
    // A pointer pressed and released on the element: it answers only if it is live and topmost there.
    void Press(const std::string& path) {
        const Rect r = world->Get<platform::RectTransform>(path).ScreenRect();
        const Vector2 c(r.x + r.width / 2, r.y + r.height / 2);
        platform::UiEvents::PointerDown(0, c);
        platform::UiEvents::PointerUp(0, c);
        world->Step(1);
    }
    void Script(const std::string& request, const std::string& status, int delay = 1, bool never = false) {
        platform::ServiceHub::Get().Script("gameService." + request, {status, delay, never});
    }

    // The cloud holds the record `fill` makes, committed as another device's run would have.
    void SeedCloud(const std::function<void()>& fill) {
        NewRun();
        fill();
        const platform::Bytes bytes = Zorvik::SavedGameData::Bytes();
        platform::GameService::Initialize({true});
        bool done = false;
        platform::GameService::Authenticate([&](bool) {
            platform::GameService::OpenSavedGame(
                Zorvik::SyncSavedGameData::SAVED_GAME_NAME, platform::SavedGameSource::CacheOrNetwork,
                platform::ConflictPolicy::KeepEarlier,
                [&](platform::GameServiceStatus, platform::SavedGameHandle h) {
                    platform::GameService::CommitSavedGame(
                        h, "seeded", bytes, [&](platform::GameServiceStatus st, platform::SavedGameHandle) {
                            done = st == platform::GameServiceStatus::Success;
                        });
                });
        });
        for (int i = 0; i < 20 && !done; ++i)
            world->Step(1);
        ASSERT_TRUE(done);
        EndRun();
        // Only the cloud was written; this device keeps no keys of that run.
        std::filesystem::remove(dir + "/preferences.json");
    }
};

} // namespace titletest
