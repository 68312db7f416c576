/*
 * Collects scene load and unload requests during a frame and carries them out together at its end.
 * The static SceneManager calls pass requests to the current engine's SceneManagement module,
 * which queues them and schedules EndOfFrame. That pass applies the unloads, marks finished
 * operations done, resumes the routines waiting on them, and only then applies the loads. An
 * asynchronous load just counts frames while it is pending; Apply reads the file and builds the
 * scene in one go.
 */
#include "platform/runtime/SceneManager.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/SceneLoader.h"

namespace platform {
namespace {

const char* ModeName(LoadMode m) {
    return m == LoadMode::Single ? "single" : "additive";
}

// The scene requests of one engine, applied by end-of-frame work.
class SceneManagement : public EngineModule {
public:
    explicit SceneManagement(Engine& engine) : engine_(engine) {
        const Json& raw = engine.project().raw;
        // The setting is optional; without it asyncFrames_ keeps its default.
        if (raw.contains("sceneLoading") && raw["sceneLoading"].contains("asyncFrames")) {
            ReadContext ctx;
            ctx.file = engine.project().dataRoot + "/project.json";
            ctx.key = "sceneLoading.asyncFrames";
            Codec<int>::Read(asyncFrames_, raw["sceneLoading"]["asyncFrames"], ctx);
            if (asyncFrames_ < 1) ctx.Fail("must be at least 1");
        }
    }

    struct Load {
        BuildEntry entry;
        LoadMode mode = LoadMode::Single;
        std::shared_ptr<SceneOperation::State> op; // null for a plain load
        int frames = 0;
    };
    struct Unload {
        int buildIndex = -1;
        std::shared_ptr<SceneOperation::State> op;
    };

    // Hands the entry through and logs when it is null, so callers only have to test the result.
    const BuildEntry* Resolve(const BuildEntry* e, const std::string& what) {
        if (!e) Debug::Error("Scene " + what + " is not in the build list");
        return e;
    }

    void Request(const BuildEntry& e, LoadMode mode) {
        // Overwrites an earlier plain request whatever its mode: of two additive plain loads in
        // one frame only the second is applied.
        plain_ = Load{e, mode, nullptr, 0};
        hasPlain_ = true;
        Schedule();
    }
    SceneOperation RequestAsync(const BuildEntry& e, LoadMode mode) {
        // The state is shared by the queue and the caller, so dropping the returned operation
        // doesn't cancel the load.
        auto op = std::make_shared<SceneOperation::State>();
        async_.push_back(Load{e, mode, op, 0});
        Schedule();
        return SceneOperation(op);
    }
    // The index isn't checked here. ApplyUnload decides what becomes of it, and the operation
    // completes in either case.
    SceneOperation RequestUnload(int buildIndex) {
        auto op = std::make_shared<SceneOperation::State>();
        unloads_.push_back(Unload{buildIndex, op});
        Schedule();
        return SceneOperation(op);
    }

    int assetReleases = 0;
    int collections = 0;

private:
    void Schedule() {
        // One callback serves all requests made before it runs.
        if (scheduled_) return;
        scheduled_ = true;
        engine_.AtFrameEnd([this] { EndOfFrame(); });
    }

    void EndOfFrame() {
        // Cleared first, so that a request made by game code during this pass books another one.
        scheduled_ = false;
        // Asynchronous loads advance one frame; those that complete resume their waiting routines now,
        // while the old scene is still there.
        std::vector<Load> completing;
        for (size_t i = 0; i < async_.size();) {
            Load& l = async_[i];
            ++l.frames;
            // With asyncFrames_ at 3, progress reads 1/3 after the first pass and 2/3 after the
            // second, and the third pass completes the load.
            if (l.frames < asyncFrames_) {
                l.op->progress = static_cast<float>(l.frames) / static_cast<float>(asyncFrames_);
                ++i;
                continue;
            }
            completing.push_back(std::move(l));
            // The next load slides into slot i, so i must not advance.
            async_.erase(async_.begin() + static_cast<long>(i));
        }
        Load plain;
        // The requests are moved out of the members before any game code runs below. A load
        // requested by a resumed routine or from OnSceneLoaded then waits for the next pass and
        // doesn't disturb this one.
        bool hasPlain = std::exchange(hasPlain_, false);
        if (hasPlain) plain = std::move(plain_);
        // A single load removes all loaded scenes itself, so unloads in the same pass are only
        // reported as replaced.
        bool replacing = hasPlain && plain.mode == LoadMode::Single;
        for (const Load& l : completing)
            replacing = replacing || l.mode == LoadMode::Single;

        std::vector<Unload> unloads;
        unloads.swap(unloads_);
        for (const Unload& u : unloads) {
            ApplyUnload(u.buildIndex, replacing);
            u.op->progress = 1.f;
            u.op->done = true;
        }
        // Must come before the resume below, because the awaited predicate reads done. It ends the
        // wait but doesn't mean that the new scene exists yet.
        for (const Load& l : completing) {
            l.op->progress = 1.f;
            l.op->done = true;
        }
        if (!unloads.empty() || !completing.empty()) engine_.ResumeReadyPredicates();

        // Asynchronous loads go in request order and the plain one last, so a plain single load
        // also replaces what they just brought in.
        for (const Load& l : completing)
            Apply(l);
        if (hasPlain) Apply(plain);
        // Loads still counting need another pass, even if nothing new is requested.
        if (!async_.empty()) Schedule();
    }

    void ApplyUnload(int buildIndex, bool replacing) {
        Scene* target = nullptr;
        // There is no break, so when the same build entry is loaded more than once the last match
        // is taken.
        for (const auto& s : engine_.scenes())
            if (s->buildIndex == buildIndex) target = s.get();
        const char* result = "unloaded";
        if (!target)
            result = "not loaded";
        else if (replacing)
            result = "replaced";
        else if (engine_.scenes().size() == 1)
            result = "only scene";
        Json ev = Json::object();
        ev["buildIndex"] = buildIndex;
        ev["result"] = result;
        if (target) ev["scene"] = target->name;
        Trace::Emit("scene.unload", std::move(ev));
        // Comes after the trace, which still needs the scene's name.
        if (std::string_view(result) == "unloaded") engine_.UnloadScene(target);
    }

    void Apply(const Load& l) {
        const std::string file = engine_.project().dataRoot + "/" + l.entry.file;
        Json doc;
        try {
            doc = SceneLoader::ParseFile(file);
        } catch (const std::exception& e) {
            // The current scene stays: a scene that can't even be read replaces nothing.
            Debug::Error(std::string("Scene \"") + l.entry.name + "\" not loaded: " + e.what());
            return;
        }
        if (l.mode == LoadMode::Single) {
            // The pointers are copied first, because UnloadScene may change the list being walked.
            std::vector<Scene*> old;
            for (const auto& s : engine_.scenes())
                old.push_back(s.get());
            for (Scene* s : old)
                engine_.UnloadScene(s);
        }
        Json ev = Json::object();
        ev["scene"] = l.entry.name;
        ev["buildIndex"] = l.entry.index;
        ev["mode"] = ModeName(l.mode);
        ev["async"] = static_cast<bool>(l.op);
        Trace::Emit("scene.load", std::move(ev));
        Scene* scene = nullptr;
        // A single load has already unloaded the old scenes by now, so unlike a parse failure, an
        // error here doesn't leave them in place.
        try {
            scene = engine_.LoadSceneJson(doc, file, l.entry.index);
        } catch (const std::exception& e) {
            Debug::Error(std::string("Scene \"") + l.entry.name + "\" not loaded: " + e.what());
            return;
        }
        // A scene file without a name of its own takes the one from the build list.
        if (scene->name.empty()) scene->name = l.entry.name;
        if (l.mode == LoadMode::Single) engine_.SetActiveScene(scene);
        const int index = l.entry.index;
        engine_.Broadcast("scene loaded", [index](Behaviour& b) { b.OnSceneLoaded(index); });
    }

    Engine& engine_;
    int asyncFrames_ = 3;
    bool scheduled_ = false;
    Load plain_;
    bool hasPlain_ = false;
    std::vector<Load> async_;
    std::vector<Unload> unloads_;
};

// Initializing this constant registers the module's factory during static initialization; the
// value itself isn't read.
[[maybe_unused]] const bool registered =
    ModuleRegistry::Add({"scene management", ModuleOrder::SceneManagement,
                         [](Engine& e) { return std::make_unique<SceneManagement>(e); }});

// Throws when the current engine runs without this module, so callers can use the reference
// unchecked.
SceneManagement& M() {
    auto* m = Engine::Current().module<SceneManagement>();
    if (!m) throw MissingReference("Scene management is not running");
    return *m;
}

const BuildEntry* ByName(std::string_view name) {
    // Appended rather than `"\"" + std::string(name)`: g++ 12 at -O3 sees a false overlap in that insert
    // (-Wrestrict).
    std::string quoted = "\"";
    quoted.append(name).append("\"");
    return M().Resolve(Engine::Current().project().FindScene(name), quoted);
}
const BuildEntry* ByIndex(int index) {
    return M().Resolve(Engine::Current().project().FindScene(index), std::to_string(index));
}

} // namespace

SceneOperation::Wait SceneOperation::operator co_await() const {
    // The predicate holds its own share of the state, so awaiting a temporary operation is fine.
    // With no state the wait is ready at once.
    std::shared_ptr<const State> s = state_;
    return Wait([s] { return !s || s->done; }, s);
}

void SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    if (const BuildEntry* e = ByName(name)) M().Request(*e, mode);
}
void SceneManager::LoadScene(int buildIndex, LoadMode mode) {
    if (const BuildEntry* e = ByIndex(buildIndex)) M().Request(*e, mode);
}
SceneOperation SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
    const BuildEntry* e = ByName(name);
    // The empty operation reports isDone() as true while its progress() stays 0, so loops should
    // test isDone().
    return e ? M().RequestAsync(*e, mode) : SceneOperation();
}
SceneOperation SceneManager::LoadSceneAsync(int buildIndex, LoadMode mode) {
    const BuildEntry* e = ByIndex(buildIndex);
    return e ? M().RequestAsync(*e, mode) : SceneOperation();
}
SceneOperation SceneManager::UnloadSceneAsync(int buildIndex) {
    return M().RequestUnload(buildIndex);
}

int SceneManager::sceneCount() {
    return static_cast<int>(Engine::Current().scenes().size());
}
int SceneManager::activeSceneIndex() {
    Scene* s = Engine::Current().activeScene();
    return s ? s->buildIndex : -1;
}
std::string SceneManager::activeSceneName() {
    Scene* s = Engine::Current().activeScene();
    return s ? s->name : std::string();
}

void SceneManager::UnloadUnusedAssets() {
    ++M().assetReleases;
    Trace::Emit("scene.releaseAssets");
}
void SceneManager::CollectGarbage() {
    ++M().collections;
    Trace::Emit("scene.collectGarbage");
}
// The counts live in the module, so they start from 0 with each new one.
int SceneManager::assetReleaseCount() {
    return M().assetReleases;
}
int SceneManager::garbageCollectCount() {
    return M().collections;
}

} // namespace platform
