#include "platform/runtime/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "SourceDir.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {
Engine* g_current = nullptr;
// Waits compare game times that are sums of frame times; a little slack keeps "at or after" exact.
constexpr double kTimeSlack = 1e-7;

bool DispatchBefore(const Behaviour* a, const Behaviour* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return a->creationIndex() < b->creationIndex();
}

bool ComponentBefore(const Component* a, const Component* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return a->creationIndex() < b->creationIndex();
}
} // namespace

struct Engine::RoutineEntry {
    uint64_t id = 0;
    Ref<Behaviour> owner;
    std::string name;
    Routine root;
    bool stopped = false;
    bool running = false; // inside a resume: destruction waits until it returns
};

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    // A settings error thrown below must not leave this half-made engine current.
    struct RestoreOnThrow {
        Engine* previous;
        bool done = false;
        ~RestoreOnThrow() {
            if (!done) g_current = previous;
        }
    } restore{g_current};
    previous_ = g_current;
    g_current = this;
    if (options_.dataRoot.empty()) {
        if (const char* d = std::getenv("CORVEL_DATA"); d && *d)
            options_.dataRoot = d;
        else
            options_.dataRoot = std::string(CORVEL_SOURCE_DIR) + "/data";
    }
    if (options_.userDataDir.empty()) options_.userDataDir = DefaultUserDataDir();
    project_ =
        options_.useProjectFile ? ProjectSettings::Load(options_.dataRoot) : ProjectSettings::Defaults();
    project_.dataRoot = options_.dataRoot;
    time_.fixedDeltaTime = project_.fixedStep;
    Random::InitState(options_.seed);
    Trace::SetFrame(0);
    for (const auto& f : ModuleRegistry::Ordered(ModuleRegistry::All()))
        modules_.push_back(f.make(*this));
    restore.done = true;
}

Engine::~Engine() {
    Shutdown();
    DestroyAll();
    routines_.clear();
    // Modules go last, in reverse: components released their module state above.
    while (!modules_.empty())
        modules_.pop_back();
    g_current = previous_;
}

std::string Engine::DefaultUserDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/corvel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/corvel";
    return (std::filesystem::temp_directory_path() / "corvel").string();
}

Engine& Engine::Current() {
    if (!g_current) throw MissingReference("No engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto& m : modules_)
        m->Shutdown();
}

// ---------------------------------------------------------------------------------------------- objects

GameObject* Engine::AdoptObject(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    owned_.push_back(std::move(object));
    RegisterObject(raw);
    return raw;
}

std::unique_ptr<GameObject> Engine::ReleaseObject(GameObject* object) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == object; });
    if (it == owned_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    owned_.erase(it);
    return out;
}

void Engine::RegisterObject(GameObject* object) {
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
    if (object->template_) {
        templates_.push_back(object);
        return;
    }
    object->inWorld_ = true;
    if (!object->scene_ && !object->keptAcrossLoads_) object->scene_ = activeScene_;
    objects_.push_back(object);
}

void Engine::EnterWorld(const std::vector<GameObject*>& batch) {
    // Hierarchy flags first, so every callback below sees the final state of the batch.
    for (GameObject* g : batch) {
        if (!g->inWorld_ || g->removing_) continue;
        Transform* p = g->transform_->parent();
        bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
        g->activeInHierarchy_ = parentActive && g->activeSelf_;
    }
    std::vector<Component*> comps;
    for (GameObject* g : batch)
        for (auto& c : g->components_)
            comps.push_back(c.get());
    std::stable_sort(comps.begin(), comps.end(), ComponentBefore);
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || c->attached_ || c->removing_ || !c->owner_->activeInHierarchy_) continue;
        c->attached_ = true;
        c->Attached();
    }
    for (auto& r : refs)
        if (Component* c = r.get()) RefreshLive(*c);
    // Deactivation ends routines for good, also those of behaviours that were already disabled.
    for (auto& r : refs)
        if (auto* b = dynamic_cast<Behaviour*>(r.get()); b && !b->owner_->activeInHierarchy_)
            StopRoutinesOf(*b);
}

void Engine::RefreshLive(Component& c) {
    GameObject* g = c.owner_;
    bool want =
        c.enabled_ && c.attached_ && !c.removing_ && g->inWorld_ && !g->removing_ && g->activeInHierarchy_;
    if (want == c.live_) return;
    c.live_ = want;
    if (want) {
        c.liveFrame_ = time_.frameCount;
        if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_) pendingStart_.push_back(b);
    }
    c.LiveChanged(want);
}

void Engine::MarkDestroy(GameObject* object, double delay) {
    if (object->template_) {
        Debug::Error("Destroying a template is not allowed (\"" + object->name + "\")", object);
        return;
    }
    pendingDestroy_.push_back({object->id(), false, time_.time + std::max(0.0, delay), time_.frameCount});
}

void Engine::MarkDestroy(Component* component, double delay) {
    if (dynamic_cast<Transform*>(component)) {
        Debug::Error("A transform can't be removed; destroy the object instead", component);
        return;
    }
    pendingDestroy_.push_back({component->id(), true, time_.time + std::max(0.0, delay), time_.frameCount});
}

void Engine::NotifyTransformChanged(Transform& t) {
    for (auto& m : modules_)
        m->TransformChanged(t);
}

GameObject* Engine::FindTemplate(std::string_view name) const {
    for (GameObject* g : templates_)
        if (g->name == name && !g->transform_->parent()) return g;
    return nullptr;
}

void Engine::RemoveObjectNow(GameObject* root) {
    // Children first.
    std::vector<GameObject*> order;
    std::vector<std::pair<GameObject*, bool>> stack{{root, false}};
    while (!stack.empty()) {
        auto [g, expanded] = stack.back();
        stack.pop_back();
        if (expanded) {
            order.push_back(g);
            continue;
        }
        stack.push_back({g, true});
        for (Transform* c : g->transform_->children_)
            stack.push_back({&c->gameObject(), false});
    }
    for (GameObject* g : order)
        g->removing_ = true;
    // By index: a disable or removal callback may add components (which then go with the object).
    for (GameObject* g : order)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->removing_ = true;
            RefreshLive(*c);
        }
    for (GameObject* g : order)
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (Component* c = g->components_[i].get(); c->attached_) {
                c->attached_ = false;
                c->Detached();
            }
    root->transform_->DetachFromParent();
}

void Engine::FlushRemovals() {
    ++removalDepth_;
    FlushDueRemovals();
    --removalDepth_;
}

void Engine::FlushDueRemovals() {
    // Destroys that are due, in request order; a removal callback may request more (handled next frame
    // unless due now).
    std::vector<GameObject*> deadObjects;
    std::vector<Component*> deadComponents;
    for (size_t i = 0; i < pendingDestroy_.size();) {
        // A copy: the erase below and the callbacks' own requests move the entries.
        const PendingDestroy p = pendingDestroy_[i];
        if (p.dueTime > time_.time + kTimeSlack) {
            ++i;
            continue;
        }
        Object* o = Object::Resolve(p.target);
        pendingDestroy_.erase(pendingDestroy_.begin() + static_cast<long>(i));
        if (!o) continue;
        if (p.isComponent) {
            auto* c = static_cast<Component*>(o);
            if (c->removing_) continue;
            c->removing_ = true;
            RefreshLive(*c);
            if (c->attached_) {
                c->attached_ = false;
                c->Detached();
            }
            deadComponents.push_back(c);
        } else {
            auto* g = static_cast<GameObject*>(o);
            if (g->removing_) continue;
            RemoveObjectNow(g);
            deadObjects.push_back(g);
        }
    }
    if (deadObjects.empty() && deadComponents.empty()) return;
    SettleHierarchy();
    auto gone = [](const Behaviour* b) { return b->isRemoving() || b->gameObject().isRemoving(); };
    for (auto& list : phases_)
        std::erase_if(list, gone);
    std::erase_if(joining_, gone);
    std::erase_if(pendingStart_, gone);
    std::erase_if(objects_, [](GameObject* g) { return g->removing_; });
    std::erase_if(templates_, [](GameObject* g) { return g->removing_; });
    for (Component* c : deadComponents) {
        if (c->owner_->removing_) continue; // goes with its object
        auto& v = c->owner_->components_;
        auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == c; });
        if (it != v.end()) {
            std::unique_ptr<Component> doomed = std::move(*it);
            v.erase(it);
        }
    }
    std::vector<std::unique_ptr<GameObject>> graveyard;
    for (auto& p : owned_)
        if (p->removing_) graveyard.push_back(std::move(p));
    std::erase_if(owned_, [](const auto& p) { return !p; });
    graveyard.clear();
}

void Engine::SettleHierarchy() {
    // Removal callbacks may have moved objects. A live object now under a removed one goes with it (its
    // own callbacks may move more); a removed object under a live one leaves it. Nothing freed stays listed.
    for (;;) {
        std::vector<Ref<GameObject>> strays;
        for (const auto& p : owned_)
            if (p->removing_)
                for (Transform* c : p->transform_->children_)
                    if (!c->gameObject().removing_) strays.emplace_back(&c->gameObject());
        if (strays.empty()) break;
        for (auto& s : strays)
            if (GameObject* g = s.get(); g && !g->removing_) RemoveObjectNow(g);
    }
    for (const auto& p : owned_)
        if (Transform* parent = p->transform_->parent_;
            p->removing_ && parent && !parent->gameObject().removing_)
            p->transform_->DetachFromParent();
}

void Engine::DestroyAll() {
    tearingDown_ = true;
    ++removalDepth_; // scene unloads asked for now find everything gone already
    // By index: removal callbacks may still make objects (kept out of the world) or move them.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* g = objects_[i]; !g->transform_->parent() && !g->removing_) RemoveObjectNow(g);
    for (size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* g = objects_[i]; !g->removing_) RemoveObjectNow(g); // moved under a removed one
    for (GameObject* g : templates_)
        g->removing_ = true;
    for (auto& list : phases_)
        list.clear();
    joining_.clear();
    pendingStart_.clear();
    objects_.clear();
    templates_.clear();
    pendingDestroy_.clear();
    // Children are owned too; free in reverse creation order.
    while (!owned_.empty())
        owned_.pop_back();
    scenes_.clear();
    activeScene_ = nullptr;
    deferredUnloads_.clear();
    --removalDepth_;
}

// --------------------------------------------------------------------------------------------- scenes

Scene* Engine::LoadSceneFile(const std::string& path, int buildIndex) {
    Json doc = SceneLoader::ParseFile(path);
    return LoadSceneJson(doc, path, buildIndex);
}

Scene* Engine::LoadSceneJson(const Json& document, const std::string& fileName, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->file = fileName;
    scene->buildIndex = buildIndex;
    scene->handle = ++sceneCounter_;
    SceneLoader::Built built = SceneLoader::Build(document, fileName, *scene); // throws; nothing kept
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    if (!activeScene_) activeScene_ = raw;
    std::vector<GameObject*> batch;
    for (auto& g : built.objects) {
        g->scene_ = raw;
        batch.push_back(AdoptObject(std::move(g)));
    }
    EnterWorld(batch);
    for (auto& m : modules_)
        m->SceneLoaded(*raw);
    return raw;
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene) return;
    if (inFrame_) {
        // Objects must not go while callbacks walk the lists.
        uint64_t handle = scene->handle;
        AtFrameEnd([this, handle] {
            for (auto& s : scenes_)
                if (s->handle == handle) return UnloadScene(s.get());
        });
        return;
    }
    if (removalDepth_ > 0) {
        // Asked for by a removal callback: it waits until the removals under way are done, which may still
        // walk the objects it would free.
        deferredUnloads_.push_back(scene->handle);
        return;
    }
    ++removalDepth_;
    scene->loaded_ = false;
    for (GameObject* g : objects_)
        if (g->scene_ == scene && !g->transform_->parent() && !g->keptAcrossLoads_)
            pendingDestroy_.push_back({g->id(), false, -1e300, time_.frameCount});
    for (GameObject* g : templates_)
        if (g->scene_ == scene) g->removing_ = true;
    FlushRemovals();
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == scene; });
    if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    --removalDepth_;
    while (removalDepth_ == 0 && !deferredUnloads_.empty()) {
        const uint64_t handle = deferredUnloads_.front();
        deferredUnloads_.erase(deferredUnloads_.begin());
        for (auto& s : scenes_)
            if (s->handle == handle) {
                UnloadScene(s.get());
                break;
            }
    }
}

void Engine::AtFrameEnd(std::function<void()> work) {
    frameEndWork_.push_back(std::move(work));
}

void Engine::Broadcast(const char* callback, const std::function<void(Behaviour&)>& fn) {
    std::vector<Ref<Behaviour>> list;
    for (GameObject* g : objects_)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) list.push_back(b);
    std::stable_sort(list.begin(), list.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        return DispatchBefore(a.get(), b.get());
    });
    for (auto& r : list) {
        Behaviour* b = r.get();
        if (!b || !b->isLive()) continue;
        Guard(b, callback, [&] { fn(*b); });
    }
}

// ------------------------------------------------------------------------------------------ the frame

void Engine::JoinPhases() {
    if (joining_.empty()) return;
    std::stable_sort(joining_.begin(), joining_.end(), DispatchBefore);
    for (unsigned p = 0; p < kDispatchPhaseCount; ++p) {
        const unsigned bit = PhaseBit(static_cast<DispatchPhase>(p));
        auto& list = phases_[p];
        size_t mid = list.size();
        for (Behaviour* b : joining_) {
            const TypeInfo* t = b->Type();
            if (!t || (t->callbackMask & bit)) list.push_back(b);
        }
        std::inplace_merge(list.begin(), list.begin() + static_cast<long>(mid), list.end(), DispatchBefore);
    }
    joining_.clear();
}

template <class Fn> void Engine::Dispatch(DispatchPhase phase, Fn&& fn) {
    const int frame = time_.frameCount;
    // Lists change only between phases (joins before the steps, removals at the end of the frame), so the
    // walk can hold the array; behaviours started now wait for the next frame.
    const auto& phaseList = phases_[static_cast<unsigned>(phase)];
    Behaviour* const* list = phaseList.data();
    const size_t n = phaseList.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Something activated during this frame is first called in the next.
        if (!b->live_ || b->liveFrame_ >= frame) [[unlikely]]
            continue;
        try {
            fn(b);
        } catch (...) {
            ReportFailure(b, PhaseCallbackName(phase), std::current_exception());
        }
    }
}

void Engine::RunStartPhase() {
    if (pendingStart_.empty()) return;
    std::vector<Behaviour*> batch;
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(), DispatchBefore);
    std::vector<Ref<Behaviour>> refs(batch.begin(), batch.end());
    const int frame = time_.frameCount;
    for (auto& r : refs) {
        Behaviour* b = r.get();
        if (!b || b->started_ || !b->live_) continue; // not live: queued again when it is
        if (b->liveFrame_ >= frame) {
            pendingStart_.push_back(b);
            continue;
        }
        b->started_ = true;
        joining_.push_back(b);
        Guard(b, "start", [&] { b->OnStart(); });
    }
}

void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    if (step <= 0) return;
    time_.accumulator += time_.deltaTime;
    while (time_.accumulator + step * 1e-9 >= step) {
        time_.accumulator -= step;
        time_.inFixedStep = true;
        time_.fixedTime += step;
        Dispatch(DispatchPhase::Step, [](Behaviour* b) { b->OnStep(); });
        for (auto& m : modules_)
            m->PhysicsStep(step);
        ResumeRoutines(RoutineWait::Kind::Step);
        for (auto& m : modules_)
            m->AfterStep();
        time_.inFixedStep = false;
    }
}

void Engine::Frame(double dt) {
    // The clock moves on by the clamped and scaled frame time; then modules deliver what arrived.
    double unscaled = std::clamp(dt, 0.0, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    inFrame_ = true;
    Trace::SetFrame(time_.frameCount);
    for (auto& m : modules_)
        m->FrameBegin();
    // Input is latched for the whole frame.
    for (auto& m : modules_)
        m->LatchInput();
    // New components get their start call (those that came live in this frame wait for the next), then
    // join the call lists of their phases.
    RunStartPhase();
    JoinPhases();
    // As many fixed physics steps as the frame time owes.
    RunFixedSteps();
    // Per-frame calls.
    Dispatch(DispatchPhase::Update, [](Behaviour* b) { b->OnUpdate(); });
    // Routines waiting on time resume.
    ResumeRoutines(RoutineWait::Kind::Seconds);
    // Animation and the IK pass.
    for (auto& m : modules_)
        m->Animate();
    // Late pass.
    Dispatch(DispatchPhase::LateUpdate, [](Behaviour* b) { b->OnLateUpdate(); });
    // GUI pass, then rendering.
    for (auto& m : modules_)
        m->GuiBegin();
    Dispatch(DispatchPhase::Gui, [](Behaviour* b) { b->OnGuiPass(); });
    for (auto& m : modules_)
        m->GuiEnd();
    // End of frame: removals, then scene loads.
    for (auto& m : modules_)
        m->FrameEnd();
    FlushRemovals();
    std::vector<std::function<void()>> work;
    work.swap(frameEndWork_);
    inFrame_ = false; // end-of-frame work may load and unload scenes at once
    for (auto& w : work) {
        try {
            w();
        } catch (...) {
            ReportFailure(nullptr, "end of frame", std::current_exception());
        }
    }
    for (auto& m : modules_)
        m->AfterFrame();
    PruneRoutines();
    inFrame_ = false;
}

// ------------------------------------------------------------------------------------------- routines

namespace {
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}
} // namespace

RoutineHandle Engine::StartRoutine(Behaviour& owner, std::string name, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++routineCounter_;
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->root = std::move(routine);
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    RoutineHandle handle{raw->id};
    // The first step runs now, inside the start call.
    DriveRoutine(*raw);
    return handle;
}

bool Engine::DriveRoutine(RoutineEntry& e) {
    // Resumes the innermost awaited routine; when it ends, its awaiting parent goes on at once.
    e.running = true;
    Routine::Handle h = Leaf(e.root.handle());
    h.promise().wait = RoutineWait{};
    try {
        h.resume();
        while (h.done()) {
            std::exception_ptr err = h.promise().error;
            Routine::Handle parent = h.promise().parent;
            if (!parent) {
                if (err) std::rethrow_exception(err);
                break;
            }
            parent.promise().child = {};
            parent.promise().wait = RoutineWait{};
            // The parent's await_resume rethrows the child's error into the parent.
            h = parent;
            if (e.stopped) break;
            h.resume();
        }
    } catch (...) {
        ReportRoutineFailure(e, std::current_exception());
    }
    e.running = false;
    if (e.root.done()) e.stopped = true;
    if (!e.stopped) {
        // The wait it suspended on begins now.
        RoutineWait& w = Leaf(e.root.handle()).promise().wait;
        w.startFrame = time_.frameCount;
        if (w.kind == RoutineWait::Kind::Seconds) w.until = time_.time + w.seconds;
    }
    return !e.stopped;
}

void Engine::ReportRoutineFailure(RoutineEntry& e, std::exception_ptr error) {
    ReportFailure(e.owner.get(), ("routine " + (e.name.empty() ? std::string("(unnamed)") : e.name)).c_str(),
                  std::move(error));
    e.stopped = true;
}

bool Engine::WaitHolds(RoutineEntry& e, const RoutineWait& w) {
    // The condition is part of the routine's step: when it throws, the routine ends as a failing step would;
    // when it stops its own routine, that routine stays stopped though the condition holds.
    try {
        return w.predicate && w.predicate() && !e.stopped;
    } catch (...) {
        ReportRoutineFailure(e, std::current_exception());
        return false;
    }
}

void Engine::ResumeRoutines(RoutineWait::Kind phase) {
    const size_t n = routines_.size(); // routines started now run their first step themselves
    const int frame = time_.frameCount;
    const double now = time_.time;
    ++routineWalk_;
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || e.running) continue;
        if (!e.owner) {
            e.stopped = true;
            continue;
        }
        const RoutineWait& w = Leaf(e.root.handle()).promise().wait;
        bool ready = false;
        switch (w.kind) {
        case RoutineWait::Kind::Step:
            ready = phase == RoutineWait::Kind::Step;
            break;
        case RoutineWait::Kind::Seconds:
            ready =
                phase == RoutineWait::Kind::Seconds && frame > w.startFrame && now + kTimeSlack >= w.until;
            break;
        case RoutineWait::Kind::Frame:
            ready = phase == RoutineWait::Kind::Seconds && frame > w.startFrame;
            break;
        case RoutineWait::Kind::Until:
            ready = phase == RoutineWait::Kind::Seconds && frame > w.startFrame && WaitHolds(e, w);
            break;
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Child:
            break;
        }
        if (ready) DriveRoutine(e);
    }
    --routineWalk_;
    PruneRoutines();
}

void Engine::ResumeReadyPredicates() {
    const size_t n = routines_.size();
    ++routineWalk_;
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || e.running || !e.owner) continue;
        const RoutineWait& w = Leaf(e.root.handle()).promise().wait;
        if (w.kind == RoutineWait::Kind::Until && WaitHolds(e, w)) DriveRoutine(e);
    }
    --routineWalk_;
    PruneRoutines();
}

void Engine::StopRoutinesOf(Behaviour& owner) {
    for (auto& e : routines_)
        if (e->owner.get() == &owner) e->stopped = true;
    PruneRoutines();
}

void Engine::PruneRoutines() {
    // Never while the list is being walked: indices must stay put.
    if (routineWalk_ > 0) return;
    std::erase_if(routines_, [](const auto& r) { return r->stopped && !r->running; });
}

void Engine::StopRoutines(Behaviour& owner, std::string_view name) {
    for (auto& e : routines_)
        if (e->owner.get() == &owner && e->name == name) e->stopped = true;
}

void Engine::StopRoutine(Behaviour& owner, RoutineHandle handle) {
    for (auto& e : routines_)
        if (e->id == handle.id && e->owner.get() == &owner) e->stopped = true;
}

bool Engine::IsRunning(RoutineHandle handle) const {
    for (const auto& e : routines_)
        if (e->id == handle.id) return !e->stopped;
    return false;
}

int Engine::RunningCount(const Behaviour& owner, std::string_view name) const {
    int n = 0;
    for (const auto& e : routines_)
        if (e->owner.get() == &owner && e->name == name && !e->stopped) ++n;
    return n;
}

// ------------------------------------------------------------------------------------------------ Time

namespace {
Engine::TimeState& T() {
    return Engine::Current().time();
}
} // namespace

float Time::deltaTime() {
    return static_cast<float>(T().inFixedStep ? T().fixedDeltaTime : T().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(T().unscaledDeltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(T().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float step) {
    T().fixedDeltaTime = std::max(1e-4f, step);
}
float Time::time() {
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(T().fixedTime);
}
int Time::frameCount() {
    return T().frameCount;
}
float Time::timeScale() {
    return static_cast<float>(T().timeScale);
}
void Time::SetTimeScale(float scale) {
    T().timeScale = std::max(0.f, scale);
}
float Time::maximumDeltaTime() {
    return static_cast<float>(T().maximumDeltaTime);
}
void Time::SetMaximumDeltaTime(float s) {
    T().maximumDeltaTime = std::max(1e-4f, s);
}
bool Time::inFixedStep() {
    return T().inFixedStep;
}

// ----------------------------------------------------------------------------------------- modules

namespace {
std::vector<ModuleFactory>& Factories() {
    static std::vector<ModuleFactory> f;
    return f;
}
} // namespace

bool ModuleRegistry::Add(ModuleFactory factory) {
    Factories().push_back(std::move(factory));
    return true;
}

const std::vector<ModuleFactory>& ModuleRegistry::All() {
    return Factories();
}

std::vector<ModuleFactory> ModuleRegistry::Ordered(std::vector<ModuleFactory> factories) {
    std::sort(factories.begin(), factories.end(),
              [](const ModuleFactory& a, const ModuleFactory& b) { return a.order < b.order; });
    for (size_t i = 1; i < factories.size(); ++i)
        if (factories[i].order == factories[i - 1].order)
            throw std::logic_error("The engine modules \"" + factories[i - 1].name + "\" and \"" +
                                   factories[i].name + "\" share the order " +
                                   std::to_string(factories[i].order));
    return factories;
}

} // namespace platform
