/*
 * Puts objects into the world, keeps their components' live state, starts behaviours and loads or
 * unloads scenes. A scene load builds its objects, adopts and numbers them, then hands them to
 * EnterWorld as one batch. EnterWorld settles the hierarchy flags, attaches components and calls
 * RefreshLive, which queues behaviours not yet started for RunStarts. Callbacks may change the
 * very lists being worked on, so the loops that run them walk references or a list swapped out
 * beforehand. removalDepth_ holds back scene unloads asked for during a removal.
 */
#include "platform/scene/Lifecycle.h"

#include <algorithm>

#include "platform/scene/Behaviour.h"
#include "platform/scene/DispatchOrder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Guard.h"
#include "platform/scene/LifecycleHost.h"
#include "platform/scene/RoutineRunner.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {
Lifecycle* g_current = nullptr;
} // namespace

// Remembers the instance that was current before, so instances nest; they must be destroyed in
// reverse order of construction for g_current to come back right.
Lifecycle::Lifecycle(LifecycleHost& host, RoutineRunner& routines)
    : host_(host), routines_(routines), previous_(g_current) {
    g_current = this;
}

Lifecycle::~Lifecycle() {
    g_current = previous_;
}

Lifecycle& Lifecycle::Current() {
    if (!g_current) throw MissingReference("No engine is running");
    return *g_current;
}

Lifecycle* Lifecycle::CurrentOrNull() {
    return g_current;
}

// ---------------------------------------------------------------------------------------------- objects

GameObject* Lifecycle::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    owned_.push_back(std::move(object));
    Register(raw);
    return raw;
}

void Lifecycle::Register(GameObject* object) {
    // The object is numbered first, then its transform, then the other components in list order:
    // on a fresh counter these are 1, 2, 3 and up.
    object->creationIndex_ = NextCreationIndex();
    object->transform_->creationIndex_ = NextCreationIndex();
    for (auto& c : object->components_)
        if (c.get() != object->transform_) c->creationIndex_ = NextCreationIndex();
    if (tearingDown_) {
        // Made by a removal callback while everything goes: it never enters the world, so no callback
        // of it runs, and it is freed with the rest.
        object->removing_ = true;
        for (auto& c : object->components_)
            c->removing_ = true;
        return;
    }
    // Templates never get inWorld_, which keeps RefreshLive from making their components live.
    if (object->template_) {
        templates_.push_back(object);
        return;
    }
    object->inWorld_ = true;
    // LoadScene sets scene_ before adopting, so this default reaches only objects that were made
    // without a scene.
    if (!object->scene_ && !object->keptAcrossLoads_) object->scene_ = activeScene_;
    objects_.push_back(object);
}

GameObject* Lifecycle::FindTemplate(std::string_view name) const {
    for (GameObject* g : templates_)
        if (g->name == name && !g->transform_->parent()) return g;
    return nullptr;
}

void Lifecycle::EnterWorld(const std::vector<GameObject*>& batch) {
    // Hierarchy flags first, so every callback below sees the final state of the batch.
    for (GameObject* g : batch) {
        if (!g->inWorld_ || g->removing_) continue;
        Transform* p = g->transform_->parent();
        // Reads the parent's flag as it stands, so a parent in the same batch must come before its
        // children.
        bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
        g->activeInHierarchy_ = parentActive && g->activeSelf_;
    }
    std::vector<Component*> comps;
    for (GameObject* g : batch)
        for (auto& c : g->components_)
            comps.push_back(c.get());
    std::stable_sort(comps.begin(), comps.end(), DispatchBefore);
    // A callback may destroy components later in the list; a reference then yields null where a
    // raw pointer would dangle.
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.get();
        // attached_ limits Attached to one call per component. One whose object is inactive is
        // skipped here and gets its call from a later batch, once the object is active.
        if (!c || c->attached_ || c->removing_ || !c->owner_->activeInHierarchy_) continue;
        c->attached_ = true;
        c->Attached();
    }
    // A second pass, so that the whole batch is attached before any component hears that it is
    // live.
    for (auto& r : refs)
        if (Component* c = r.get()) RefreshLive(*c);
    // Deactivation ends routines for good, also those of behaviours that were already disabled.
    for (auto& r : refs)
        if (auto* b = dynamic_cast<Behaviour*>(r.get()); b && !b->owner_->activeInHierarchy_)
            routines_.StopAll(*b);
}

void Lifecycle::RefreshLive(Component& c) {
    GameObject* g = c.owner_;
    bool want =
        c.enabled_ && c.attached_ && !c.removing_ && g->inWorld_ && !g->removing_ && g->activeInHierarchy_;
    if (want == c.live_) return;
    // Set before LiveChanged, so a nested call from that callback compares against the new state.
    c.live_ = want;
    if (want) {
        c.liveFrame_ = host_.frameCount();
        if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_) pendingStart_.push_back(b);
    }
    c.LiveChanged(want);
}

// ----------------------------------------------------------------------------------------------- starts

void Lifecycle::RunStarts(std::vector<Behaviour*>& started) {
    if (pendingStart_.empty()) return;
    std::vector<Behaviour*> batch;
    // Behaviours that become live during the starts below go into the emptied queue and not into
    // the list being walked.
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(), DispatchBefore);
    std::vector<Ref<Behaviour>> refs(batch.begin(), batch.end());
    const int frame = host_.frameCount();
    for (auto& r : refs) {
        Behaviour* b = r.get();
        if (!b || b->started_ || !b->live_) continue; // not live: queued again when it is
        // A behaviour that became live in frame 10 is put back while the frame count is 10 and
        // starts when it is 11.
        if (b->liveFrame_ >= frame) {
            pendingStart_.push_back(b);
            continue;
        }
        // Marked before OnStart runs, so going off and on inside it does not queue the behaviour
        // again. The mark also drops duplicates, left when it was toggled before its start.
        b->started_ = true;
        started.push_back(b);
        Guard(b, "start", [&] { b->OnStart(); });
    }
}

// ----------------------------------------------------------------------------------------------- scenes

Scene* Lifecycle::LoadSceneFile(const std::string& path, int buildIndex) {
    Json doc = SceneLoader::ParseFile(path);
    return LoadScene(doc, path, buildIndex);
}

Scene* Lifecycle::LoadScene(const Json& document, const std::string& fileName, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->file = fileName;
    scene->buildIndex = buildIndex;
    // Counts up even when the build below throws, so a handle is not used twice.
    scene->handle = ++sceneCounter_;
    // Throws; nothing is kept.
    SceneLoader::Built built = SceneLoader::Build(document, fileName, *scene, layerNames_);
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    // Chosen before the objects enter, so objects created by their callbacks already have a scene
    // to default to.
    if (!activeScene_) activeScene_ = raw;
    std::vector<GameObject*> batch;
    for (auto& g : built.objects) {
        g->scene_ = raw;
        batch.push_back(Adopt(std::move(g)));
    }
    EnterWorld(batch);
    host_.SceneLoaded(*raw);
    return raw;
}

void Lifecycle::UnloadScene(Scene* scene) {
    if (!scene) return;
    if (removalDepth_ > 0) {
        // Asked for by a removal callback: it waits until the removals under way are done, which may still
        // walk the objects it would free.
        deferredUnloads_.push_back(scene->handle);
        return;
    }
    ++removalDepth_;
    scene->loaded_ = false;
    // Queues only the scene's root objects; the due time lies far below any game time, so no delay
    // holds them back.
    for (GameObject* g : objects_)
        if (g->scene_ == scene && !g->transform_->parent() && !g->keptAcrossLoads_)
            pendingDestroy_.push_back({g->id(), false, -1e300, host_.frameCount()});
    // Templates are not in objects_, so they are marked directly.
    for (GameObject* g : templates_)
        if (g->scene_ == scene) g->removing_ = true;
    FlushRemovals();
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == scene; });
    if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    --removalDepth_;
    RunDeferredUnloads();
}

void Lifecycle::RunDeferredUnloads() {
    while (removalDepth_ == 0 && !deferredUnloads_.empty()) {
        // The handle is copied and taken off the list first, because UnloadScene calls back into
        // this method. A handle that matches no loaded scene is simply dropped.
        const uint64_t handle = deferredUnloads_.front();
        deferredUnloads_.erase(deferredUnloads_.begin());
        for (auto& s : scenes_)
            if (s->handle == handle) {
                UnloadScene(s.get());
                // UnloadScene has changed scenes_, so this loop must not go on.
                break;
            }
    }
}

} // namespace platform
