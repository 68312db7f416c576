/*
 * Sets the engine up, tears it down and hands scene requests to the object life cycle. The
 * constructor makes the engine current before it creates the modules, so their factories can
 * already reach it, and the destructor puts the previous engine back. Scene unloads asked for
 * during a frame are queued with AtFrameEnd, which the frame loop empties after removals.
 */
#include "platform/runtime/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "SourceDir.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {
Engine* g_current = nullptr;
} // namespace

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
    // An explicit option wins, then the environment variable; a variable set to empty text counts
    // as unset.
    if (options_.dataRoot.empty()) {
        if (const char* d = std::getenv("CORVEL_DATA"); d && *d)
            options_.dataRoot = d;
        else
            options_.dataRoot = std::string(CORVEL_SOURCE_DIR) + "/data";
    }
    if (options_.userDataDir.empty()) options_.userDataDir = DefaultUserDataDir();
    project_ =
        options_.useProjectFile ? ProjectSettings::Load(options_.dataRoot) : ProjectSettings::Defaults();
    // Defaults() leaves the data root empty, so it is set here for both ways of getting settings.
    project_.dataRoot = options_.dataRoot;
    time_.fixedDeltaTime = project_.fixedStep;
    lifecycle_.SetLayerNames(project_.layers);
    Random::InitState(options_.seed);
    Trace::SetFrame(0);
    // Settings, fixed step, layer names and random state are in place by now, so a factory may use
    // them.
    for (const auto& f : ModuleRegistry::Ordered(ModuleRegistry::All()))
        modules_.push_back(f.make(*this));
    modulesSettled_ = true;
    restore.done = true;
}

Engine::~Engine() {
    Shutdown();
    dispatch_.Clear();
    routines_.Clear();
    // Modules go last, in reverse: components released their module state above. What a going module
    // looks up is looked for again.
    modulesSettled_ = false;
    // The slots hold plain pointers to modules, so they are emptied before the modules die.
    moduleSlots_.clear();
    while (!modules_.empty())
        modules_.pop_back();
    // Nested engines must be destroyed in reverse order of construction, or a dead one could
    // become current.
    g_current = previous_;
}

std::string Engine::DefaultUserDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/corvel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/corvel";
    return (std::filesystem::temp_directory_path() / "corvel").string();
}

size_t Engine::NextModuleSlot() {
    // Numbers are shared by all engines, because a type keeps its slot for the whole process while
    // each engine has its own table.
    static std::atomic<size_t> next{0};
    return next++;
}

// A null result is kept too, so a type with no module is not searched for again.
void Engine::Remember(size_t slot, void* module) const {
    if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1);
    moduleSlots_[slot] = FoundModule{module, true};
}

Engine& Engine::Current() {
    if (!g_current) throw MissingReference("No engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::Shutdown() {
    // The destructor calls this again after an explicit shutdown; the flag is set before the work,
    // so a callback that asks for shutdown returns at once.
    if (shutDown_) return;
    shutDown_ = true;
    // The objects go first: what their disable and removal callbacks write (a preference, a save) is then
    // still flushed by the modules.
    lifecycle_.DestroyAll();
    for (auto& m : modules_)
        m->Shutdown();
}

Scene* Engine::LoadSceneFile(const std::string& path, int buildIndex) {
    return lifecycle_.LoadSceneFile(path, buildIndex);
}

Scene* Engine::LoadSceneJson(const Json& document, const std::string& fileName, int buildIndex) {
    return lifecycle_.LoadScene(document, fileName, buildIndex);
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene) return;
    if (inFrame_) {
        // Objects must not go while callbacks walk the lists.
        uint64_t handle = scene->handle;
        // The handle is kept instead of the pointer, since the scene may be gone by the end of the
        // frame. By then inFrame_ is false, so the inner call unloads directly, and returning at
        // once avoids walking a list that has just changed.
        AtFrameEnd([this, handle] {
            for (auto& s : scenes())
                if (s->handle == handle) return UnloadScene(s.get());
        });
        return;
    }
    lifecycle_.UnloadScene(scene);
}

void Engine::AtFrameEnd(std::function<void()> work) {
    frameEndWork_.push_back(std::move(work));
}

void Engine::Broadcast(const char* callback, const std::function<void(Behaviour&)>& fn) {
    // The targets are collected first, so callbacks may create or remove objects without upsetting
    // the walk.
    std::vector<Ref<Behaviour>> list;
    for (GameObject* g : objects())
        for (auto& c : g->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isLive()) list.push_back(b);
    std::stable_sort(list.begin(), list.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        return DispatchBefore(a.get(), b.get());
    });
    for (auto& r : list) {
        Behaviour* b = r.get();
        // An earlier callback may have removed or disabled this one.
        if (!b || !b->isLive()) continue;
        Guard(b, callback, [&] { fn(*b); });
    }
}

void Engine::TransformChanged(Transform& t) {
    for (auto& m : modules_)
        m->TransformChanged(t);
}

void Engine::SceneLoaded(Scene& scene) {
    for (auto& m : modules_)
        m->SceneLoaded(scene);
}

} // namespace platform
