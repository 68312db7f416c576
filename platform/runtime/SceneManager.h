#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Routine.h"

namespace platform {

enum class LoadMode {
    Single,   // the loaded scenes go (objects kept across loads stay), then the new one comes
    Additive, // the new scene joins the loaded ones; the active scene stays
};

// An asynchronous scene load or unload. Progress goes from 0 to 1; a routine can `co_await` it and goes
// on in the frame it completes, before that frame's scene change removes the old scene.
class SceneOperation {
public:
    struct State {
        float progress = 0.f;
        bool done = false;
    };
    SceneOperation() = default;
    explicit SceneOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // False for a request that named no scene of the build list (it is done at once).
    explicit operator bool() const { return static_cast<bool>(state_); }
    float progress() const { return state_ ? state_->progress : 0.f; }
    bool isDone() const { return !state_ || state_->done; }

    struct Wait : WaitUntil {
        std::shared_ptr<const State> state;
        Wait(std::function<bool()> p, std::shared_ptr<const State> s)
            : WaitUntil(std::move(p)), state(std::move(s)) {}
        bool await_ready() const noexcept { return !state || state->done; }
    };
    Wait operator co_await() const;

private:
    std::shared_ptr<State> state_;
};

// Scene loading by build-list name or index. Loads are applied at the end of the frame (after its
// removals); of the plain loads requested in one frame the last one wins. After a load, every live
// behaviour gets OnSceneLoaded(buildIndex), after the new scene's creation and enable calls and before
// its starts.
class SceneManager {
public:
    static void LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    static void LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    static SceneOperation LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    static SceneOperation LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    // At the end of the frame. Unloading a scene that is not loaded, the only loaded scene, or one that a
    // load of the same frame replaces does nothing.
    static SceneOperation UnloadSceneAsync(int buildIndex);

    static int sceneCount();
    // The active scene's build index (-1 when it came from no build-list entry or none is loaded) and name.
    static int activeSceneIndex();
    static std::string activeSceneName();

    // Memory management calls of the game; nothing to free here, so they are only counted and traced.
    static void UnloadUnusedAssets();
    static void CollectGarbage();
    static int assetReleaseCount();
    static int garbageCollectCount();
};

} // namespace platform
