#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/runtime/EngineModule.h"
#include "platform/runtime/Project.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/DispatchPhase.h"
#include "platform/scene/Guard.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"

namespace platform {

class GameObject;
class Component;
class Behaviour;

struct EngineOptions {
    std::string dataRoot;    // holds project.json and scenes/; empty: the source tree's data/
    std::string userDataDir; // where saves and preferences live; empty: the platform default
    uint32_t seed = 0;       // random seed
    bool useProjectFile = true;
    bool playMode = false; // interactive play: URLs go to the desktop opener (run and tests only record)
};

// The frame loop and the owner of everything in the world. One engine is current at a time; game code
// reaches it through the static facades (Time, GameObject::Find, ...).
class Engine {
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

    template <class M> M* module() const {
        for (const auto& m : modules_)
            if (auto* p = dynamic_cast<M*>(m.get())) return p;
        return nullptr;
    }

    // Scenes. LoadScene adds a scene file's objects now and runs their creation and enable callbacks; on
    // a load error nothing of the file stays and the error is thrown (LoadError).
    Scene* LoadSceneFile(const std::string& path, int buildIndex = -1);
    Scene* LoadSceneJson(const Json& document, const std::string& fileName, int buildIndex = -1);
    // Destroys the scene's objects now (kept objects stay).
    void UnloadScene(Scene* scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    // Work that must happen at the end of the frame, after removals (scene loads).
    void AtFrameEnd(std::function<void()> work);

    // Objects in creation order (templates excluded), including inactive ones.
    const std::vector<GameObject*>& objects() const { return objects_; }
    GameObject* FindTemplate(std::string_view name) const;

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
    // Engine-wide stop: modules flush (preferences, saves).
    void Shutdown();

    // Calls a callback on every live behaviour of every object, in dispatch order (background notices,
    // after-load notices).
    void Broadcast(const char* callback, const std::function<void(Behaviour&)>& fn);
    // Whether a behaviour takes this frame's per-frame calls: started, live, and not activated during
    // the frame (its first calls come in the next one).
    bool TakesFrameCalls(const Behaviour& b) const {
        return b.started_ && b.live_ && b.liveFrame_ < time_.frameCount;
    }

    // --- used by the object model and modules ---
    struct TimeState {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        double deltaTime = 0, unscaledDeltaTime = 0;
        double fixedDeltaTime = 0.02, timeScale = 1, maximumDeltaTime = 1.0 / 3.0;
        double accumulator = 0;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    TimeState& time() { return time_; }
    void RegisterObject(GameObject* object);
    void EnterWorld(const std::vector<GameObject*>& created); // creation + enable for a new batch
    void RefreshLive(Component& component);
    void MarkDestroy(GameObject* object, double delay);
    void MarkDestroy(Component* component, double delay);
    void NotifyTransformChanged(Transform& transform);
    void StopRoutinesOf(Behaviour& behaviour);
    RoutineHandle StartRoutine(Behaviour& owner, std::string name, Routine routine);
    void StopRoutines(Behaviour& owner, std::string_view name);
    void StopRoutine(Behaviour& owner, RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount(const Behaviour& owner, std::string_view name) const;
    // Resumes routines waiting on a predicate that now holds (a completed asynchronous load).
    void ResumeReadyPredicates();
    GameObject* AdoptObject(std::unique_ptr<GameObject> object); // takes ownership, keeps creation order
    std::unique_ptr<GameObject> ReleaseObject(GameObject* object);
    uint64_t NextCreationIndex() { return ++creationCounter_; }
    std::vector<GameObject*>& templates() { return templates_; }

private:
    struct RoutineEntry;
    void RunStartPhase();
    void RunFixedSteps();
    template <class Fn> void Dispatch(DispatchPhase phase, Fn&& fn);
    void JoinPhases();
    void ResumeRoutines(RoutineWait::Kind kind);
    bool DriveRoutine(RoutineEntry& entry);
    bool WaitHolds(RoutineEntry& entry, const RoutineWait& wait);
    void ReportRoutineFailure(RoutineEntry& entry, std::exception_ptr error);
    void FlushRemovals();
    void FlushDueRemovals();
    void RemoveObjectNow(GameObject* object);
    void SettleHierarchy();
    void DestroyAll();
    void PruneRoutines();

    EngineOptions options_;
    ProjectSettings project_;
    TimeState time_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    uint64_t sceneCounter_ = 0;

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objects_;
    std::vector<GameObject*> templates_;
    // Started behaviours that override a per-frame callback, one list per phase, in dispatch order:
    // (execution order, creation index).
    std::vector<Behaviour*> phases_[kDispatchPhaseCount];
    std::vector<Behaviour*> joining_; // started this frame: merged before the steps
    std::vector<Behaviour*> pendingStart_;
    bool behavioursDirty_ = false;
    uint64_t creationCounter_ = 0;

    struct PendingDestroy {
        ObjectId target;
        bool isComponent;
        double dueTime;
        int requestFrame;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<std::function<void()>> frameEndWork_;
    int removalDepth_ = 0;                  // removal passes under way
    std::vector<uint64_t> deferredUnloads_; // scene handles, asked for while removals run

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t routineCounter_ = 0;
    int routineWalk_ = 0;
    bool inFrame_ = false;

    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool tearingDown_ = false;
    Engine* previous_ = nullptr;
};

} // namespace platform
