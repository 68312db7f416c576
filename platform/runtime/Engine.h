#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Dispatch.h"
#include "platform/runtime/EngineModule.h"
#include "platform/runtime/Project.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Guard.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/LifecycleHost.h"
#include "platform/scene/Scene.h"

namespace platform {

class GameObject;
class Component;

struct EngineOptions {
    std::string dataRoot;    // holds project.json and scenes/; empty: the source tree's data/
    std::string userDataDir; // where saves and preferences live; empty: the platform default
    uint32_t seed = 0;       // random seed
    bool useProjectFile = true;
    bool playMode = false; // interactive play: URLs go to the desktop opener (run and tests only record)
};

// The frame loop and the owner of everything in the world: the clock, the modules, the routines and the
// objects' life cycle. One engine is current at a time; game code reaches it through the static facades
// (Time, GameObject::Find, ...).
class Engine final : private LifecycleHost {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();
    // Where saves and preferences live when the options name no directory.
    static std::string DefaultUserDataDir();

    // One frame of `dt` real seconds (clamped to the maximum frame time, then scaled).
    void Frame(double dt);

    const ProjectSettings& project() const { return project_; }
    const EngineOptions& options() const { return options_; }
    const std::string& userDataDir() const { return options_.userDataDir; }

    // The first module, in module order, that is an M. Looked for once per type: the modules are made with
    // the engine and stay until it goes, so what was found is kept (in a slot each type takes).
    template <class M> M* module() const {
        const size_t slot = ModuleSlot<M>();
        if (slot < moduleSlots_.size() && moduleSlots_[slot].known)
            return static_cast<M*>(moduleSlots_[slot].module);
        M* found = nullptr;
        for (const auto& m : modules_)
            if ((found = dynamic_cast<M*>(m.get()))) break;
        // While the modules are still being made (or going), a later lookup may find more.
        if (modulesSettled_) Remember(slot, found);
        return found;
    }

    // Scenes. LoadScene adds a scene file's objects now and runs their creation and enable callbacks; on
    // a load error nothing of the file stays and the error is thrown (LoadError).
    Scene* LoadSceneFile(const std::string& path, int buildIndex = -1);
    Scene* LoadSceneJson(const Json& document, const std::string& fileName, int buildIndex = -1);
    // Destroys the scene's objects now (kept objects stay); during a frame, at its end.
    void UnloadScene(Scene* scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return lifecycle_.scenes(); }
    Scene* activeScene() const { return lifecycle_.activeScene(); }
    void SetActiveScene(Scene* scene) { lifecycle_.SetActiveScene(scene); }
    // Work that must happen at the end of the frame, after removals (scene loads).
    void AtFrameEnd(std::function<void()> work);

    // Objects in creation order (templates excluded), including inactive ones.
    const std::vector<GameObject*>& objects() const { return lifecycle_.objects(); }
    // Objects a scene file holds only to copy; never in the world.
    const std::vector<GameObject*>& templates() const { return lifecycle_.templates(); }
    GameObject* FindTemplate(std::string_view name) const { return lifecycle_.FindTemplate(name); }

    // The object model's callback guard (scene/Guard.h), for modules.
    template <class Fn> static void Guard(const Component* where, const char* callback, Fn&& fn) {
        platform::Guard(where, callback, std::forward<Fn>(fn));
    }
    static void ReportFailure(const Component* where, const char* callback, std::exception_ptr error) {
        platform::ReportFailure(where, callback, std::move(error));
    }

    // Quit at the end of the frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Engine-wide stop: every object is removed (its callbacks run), then modules flush (preferences,
    // saves).
    void Shutdown();

    // Calls a callback on every live behaviour of every object, in dispatch order (background notices,
    // after-load notices).
    void Broadcast(const char* callback, const std::function<void(Behaviour&)>& fn);
    // Whether a behaviour takes this frame's per-frame calls: started, live, and not activated during
    // the frame (its first calls come in the next one).
    bool TakesFrameCalls(const Behaviour& b) const {
        return b.hasStarted() && b.isLive() && b.liveFrame() < time_.frameCount;
    }

    Clock& time() { return time_; }
    // Resumes routines waiting on a predicate that now holds (a completed asynchronous load).
    void ResumeReadyPredicates() { routines_.ResumeReadyPredicates(); }

private:
    struct FoundModule {
        void* module = nullptr; // the M* found, null when there is none
        bool known = false;
    };
    static size_t NextModuleSlot();
    template <class M> static size_t ModuleSlot() {
        static const size_t slot = NextModuleSlot();
        return slot;
    }
    void Remember(size_t slot, void* module) const;

    // LifecycleHost
    int frameCount() const override { return time_.frameCount; }
    double gameTime() const override { return time_.time; }
    void TransformChanged(Transform& transform) override;
    void SceneLoaded(Scene& scene) override;
    void ForgetRemoved() override { dispatch_.DropRemoved(); }

    void AdvanceClock(double dt);
    void RunFixedSteps();
    void RunFrameEnd();

    EngineOptions options_;
    ProjectSettings project_;
    Clock time_;
    RoutineScheduler routines_{time_};
    Lifecycle lifecycle_{*this, routines_};
    DispatchLists dispatch_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    mutable std::vector<FoundModule> moduleSlots_;
    bool modulesSettled_ = false; // all made, none gone yet
    std::vector<std::function<void()>> frameEndWork_;
    bool inFrame_ = false;

    bool quitRequested_ = false;
    bool shutDown_ = false;
    Engine* previous_ = nullptr;
};

} // namespace platform
