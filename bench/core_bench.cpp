// Per-frame dispatch cost of many behaviours against a plain loop of virtual calls, and the load time of
// large scenes, plain and with colliders. Run: build/corvel_bench --benchmark_filter=Core
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/Prelude.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace {

class EmptyUpdate : public Behaviour {
public:
    int ticks = 0;
    void OnUpdate() override { benchmark::DoNotOptimize(ticks); }
};
PLATFORM_REGISTER(EmptyUpdate, platform::Behaviour, FIELDS(ticks))

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
// As large as a behaviour, so the ratio measures the dispatch rather than the size of the objects walked.
struct PlainDerived : PlainBase {
    int ticks = 0;
    char payload[sizeof(EmptyUpdate) - sizeof(PlainBase) - sizeof(int)] = {};
    // Not inlined, so the loop makes the calls it stands for instead of folding them away.
    [[gnu::noinline]] void Update() override { benchmark::DoNotOptimize(ticks); }
};
static_assert(sizeof(PlainDerived) == sizeof(EmptyUpdate));

constexpr int kCount = 10000;

platform::Json ManyObjects(int n) {
    platform::Json objects = platform::Json::array();
    for (int i = 0; i < n; ++i)
        objects.push_back({{"name", "Object" + std::to_string(i)},
                           {"position", {i * 0.5, 0, 0}},
                           {"components", {{{"type", "EmptyUpdate"}, {"ticks", i}}}}});
    return {{"objects", objects}};
}

std::unique_ptr<platform::Engine> MakeEngine() {
    platform::EngineOptions o;
    o.userDataDir = (std::filesystem::temp_directory_path() / "corvel-bench").string();
    return std::make_unique<platform::Engine>(o);
}

void Core_Frame10kEmptyUpdates(benchmark::State& state) {
    auto engine = MakeEngine();
    engine->LoadSceneJson(ManyObjects(kCount), "bench.json");
    engine->Frame(1.0 / 30.0); // starts
    for (auto _ : state)
        engine->Frame(1.0 / 30.0);
}
BENCHMARK(Core_Frame10kEmptyUpdates)->Unit(benchmark::kMicrosecond);

void Core_PlainLoop10kVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kCount; ++i)
        items.push_back(std::make_unique<PlainDerived>());
    for (auto _ : state)
        for (auto& p : items)
            p->Update();
}
BENCHMARK(Core_PlainLoop10kVirtualCalls)->Unit(benchmark::kMicrosecond);

// All in one run, so the ratio is the figure (target: at most 3). The behaviours' share of a frame is the
// frame with them less the same frame of an empty scene (the facilities' own fixed cost).
double SecondsPerFrame(platform::Engine& e, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        e.Frame(1.0 / 30.0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void Core_DispatchRatio(benchmark::State& state) {
    constexpr int kFrames = 2000;
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kCount; ++i)
        items.push_back(std::make_unique<PlainDerived>());
    double frame = 0, empty = 0, plain = 0;
    for (auto _ : state) {
        {
            auto e = MakeEngine();
            e->Frame(1.0 / 30.0);
            empty = SecondsPerFrame(*e, kFrames);
        }
        {
            auto e = MakeEngine();
            e->LoadSceneJson(ManyObjects(kCount), "bench.json");
            e->Frame(1.0 / 30.0);
            frame = SecondsPerFrame(*e, kFrames);
        }
        auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f)
            for (auto& p : items)
                p->Update();
        plain = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kFrames;
    }
    state.counters["frame_us"] = frame * 1e6;
    state.counters["empty_frame_us"] = empty * 1e6;
    state.counters["plain_us"] = plain * 1e6;
    state.counters["ratio"] = plain > 0 ? (frame - empty) / plain : 0;
}
BENCHMARK(Core_DispatchRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

// Target: under 0.5 s for 10,000 objects.
void Core_Load10kObjectScene(benchmark::State& state) {
    auto engine = MakeEngine();
    platform::Json doc = ManyObjects(kCount);
    for (auto _ : state) {
        platform::Scene* s = engine->LoadSceneJson(doc, "bench.json");
        state.PauseTiming();
        engine->UnloadScene(s);
        state.ResumeTiming();
    }
}
BENCHMARK(Core_Load10kObjectScene)->Unit(benchmark::kMillisecond);

// Static box colliders spread out along a line, in the order a level lists them.
platform::Json ColliderObjects(int n) {
    platform::Json objects = platform::Json::array();
    for (int i = 0; i < n; ++i)
        objects.push_back({{"name", "Box" + std::to_string(i)},
                           {"position", {i * 2.0, (i % 7) * 0.5, 0}},
                           {"components", {{{"type", "BoxCollider"}}}}});
    return {{"objects", objects}};
}

// Loading a scene of colliders includes the first frame, whose physics step places them.
double LoadColliderScene(platform::Engine& engine, const platform::Json& doc) {
    auto t0 = std::chrono::steady_clock::now();
    platform::Scene* s = engine.LoadSceneJson(doc, "bench.json");
    engine.Frame(1.0 / 30.0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    engine.UnloadScene(s);
    return seconds;
}

// "per_object" should read the same at both sizes: loading is linear in the objects.
void Core_LoadColliderObjectScene(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    const platform::Json doc = ColliderObjects(n);
    for (auto _ : state)
        state.SetIterationTime(LoadColliderScene(*engine, doc));
    state.counters["per_object"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Core_LoadColliderObjectScene)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Both sizes in one run: "growth" is the time per object at 100,000 over that at 10,000. Linear loading
// reads 1 to 2 (the larger scene outgrows the caches); the quadratic placement it replaced read over 10.
void Core_LoadColliderGrowth(benchmark::State& state) {
    auto engine = MakeEngine();
    const platform::Json small = ColliderObjects(10000), large = ColliderObjects(100000);
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        smallTime += LoadColliderScene(*engine, small);
        largeTime += LoadColliderScene(*engine, large);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_10k"] = smallTime / n * 1e3;
    state.counters["ms_100k"] = largeTime / n * 1e3;
    state.counters["growth"] = (largeTime / 100000) / std::max(1e-12, smallTime / 10000);
}
BENCHMARK(Core_LoadColliderGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
