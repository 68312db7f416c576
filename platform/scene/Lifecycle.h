#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/scene/LifecycleHost.h"
#include "platform/scene/Scene.h"

namespace platform {

class Behaviour;
class Component;
class GameObject;
class RoutineRunner;
class Transform;

// The objects of one engine and their life cycle: creation (scene files, copies, new objects), entering
// the world and activation, starts, removal at the end of the frame, and the loaded scenes. One is current
// with its engine; the static facades of the object model (GameObject::Find, Destroy, Instantiate...)
// reach it. It asks the frame loop only for what LifecycleHost offers.
class Lifecycle {
public:
    Lifecycle(LifecycleHost& host, RoutineRunner& routines);
    ~Lifecycle();
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    static Lifecycle& Current();
    static Lifecycle* CurrentOrNull();

    RoutineRunner& routines() const { return routines_; }
    // Scene files may name a layer by one of these (the project's 32 names, "" for unnamed).
    void SetLayerNames(std::vector<std::string> names) { layerNames_ = std::move(names); }

    // --- objects
    // In creation order (templates excluded), including inactive ones.
    const std::vector<GameObject*>& objects() const { return objects_; }
    const std::vector<GameObject*>& templates() const { return templates_; }
    GameObject* FindTemplate(std::string_view name) const;
    uint64_t NextCreationIndex() { return ++creationCounter_; }
    // Takes ownership of a new object (its children are adopted on their own) and numbers it and its
    // components; no callback runs until it enters the world.
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    // Creation and enable callbacks for a batch of objects new to the world or just activated.
    void EnterWorld(const std::vector<GameObject*>& batch);
    // Whether a component is live now; tells it when that changed.
    void RefreshLive(Component& component);
    void TransformChanged(Transform& transform) { host_.TransformChanged(transform); }

    // --- starts
    // Starts the behaviours that became live before this frame, in dispatch order, and adds them to
    // `started`; those that became live in this frame wait for the next.
    void RunStarts(std::vector<Behaviour*>& started);

    // --- removal
    // Queues a removal for the end of the frame in which the delay ends.
    void MarkDestroy(GameObject* object, double delay);
    void MarkDestroy(Component* component, double delay);
    // The removals that are due: disable and removal callbacks, then everything removed is freed.
    void FlushRemovals();
    // The engine goes: every object is removed and freed. Objects made by removal callbacks meanwhile
    // never enter the world.
    void DestroyAll();

    // --- scenes
    // Adds a scene file's objects now and runs their creation and enable callbacks; on a load error
    // nothing of the file stays and the error is thrown (LoadError).
    Scene* LoadSceneFile(const std::string& path, int buildIndex);
    Scene* LoadScene(const Json& document, const std::string& fileName, int buildIndex);
    // Removes the scene's objects now (kept objects stay). Asked for by a removal callback, it waits
    // until the removals under way are done.
    void UnloadScene(Scene* scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }

private:
    void Register(GameObject* object);
    void FlushDueRemovals();
    void RemoveObjectNow(GameObject* object);
    void SettleHierarchy();
    void RunDeferredUnloads();

    LifecycleHost& host_;
    RoutineRunner& routines_;
    Lifecycle* previous_ = nullptr;
    std::vector<std::string> layerNames_;

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objects_;
    std::vector<GameObject*> templates_;
    uint64_t creationCounter_ = 0;
    std::vector<Behaviour*> pendingStart_;

    struct PendingDestroy {
        ObjectId target;
        bool isComponent;
        double dueTime;
        int requestFrame;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    // Carries out one due request, adding what went to the lists.
    void Remove(const PendingDestroy& request, std::vector<GameObject*>& deadObjects,
                std::vector<Component*>& deadComponents);
    int removalDepth_ = 0;                  // removal passes under way
    std::vector<uint64_t> deferredUnloads_; // scene handles, asked for while removals run
    bool tearingDown_ = false;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    uint64_t sceneCounter_ = 0;
};

} // namespace platform
