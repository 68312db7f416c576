// Per-frame dispatch cost of many behaviours against a plain loop of virtual calls, and the load time of
// large scenes, plain and with colliders. Run: build/corvel_bench --benchmark_filter=Core
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/BenchReport.h"
#include "bench/PlainCalls.h"
#include "platform/Prelude.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace {

platform::Json ManyObjects(int n) {
    platform::Json objects = platform::Json::array();
    for (int i = 0; i < n; ++i)
        objects.push_back({{"name", "Object" + std::to_string(i)},
                           {"position", {i * 0.5, 0, 0}},
                           {"components", {{{"type", bench::UpdateTypeName(i)}, {"ticks", i}}}}});
    return {{"objects", objects}};
}

std::unique_ptr<platform::Engine> MakeEngine() {
    platform::EngineOptions o;
    o.userDataDir = (std::filesystem::temp_directory_path() / "corvel-bench").string();
    return std::make_unique<platform::Engine>(o);
}

constexpr double kFrame = 1.0 / 30.0;

// A frame of n behaviours of four types against a loop of n virtual calls on four plain types of the same
// sizes in the same order, both defined in another translation unit. The behaviours' share of a frame is
// the frame less the same frame of an empty scene (the facilities' own fixed cost). The two sides take
// turns in chunks of frames, so that machine noise hits them alike.
void Core_DispatchRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int kChunk = 10, kEmptyFrames = 2000;
    bench::Side empty;
    {
        auto e = MakeEngine();
        e->Frame(kFrame);
        empty.Time([&] {
            for (int f = 0; f < kEmptyFrames; ++f)
                e->Frame(kFrame);
        });
    }
    auto e = MakeEngine();
    e->LoadSceneJson(ManyObjects(n), "bench.json");
    e->Frame(kFrame); // starts them
    std::vector<std::unique_ptr<bench::PlainBase>> items;
    for (int i = 0; i < n; ++i)
        items.push_back(bench::MakePlain(i));
    bench::Side ours, plain;
    for (auto _ : state) {
        ours.Time([&] {
            for (int f = 0; f < kChunk; ++f)
                e->Frame(kFrame);
        });
        plain.Time([&] {
            for (int f = 0; f < kChunk; ++f)
                for (auto& p : items)
                    p->Update();
        });
    }
    const double frames = static_cast<double>(ours.sections()) * kChunk;
    const double emptyFrame = empty.seconds() / kEmptyFrames;
    state.counters["empty_frame_us"] = emptyFrame * 1e6;
    bench::ReportRatio(state, "ratio", ours.seconds() / frames - emptyFrame, plain.seconds() / frames,
                       "dispatch", "plain");
}
BENCHMARK(Core_DispatchRatio)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);

// A facade's lookup of its module (the screen's size, as a camera reads it) against a plain call that reads
// the value through a pointer another translation unit holds.
void Core_ModuleLookupRatio(benchmark::State& state) {
    constexpr int kCalls = 100000;
    auto e = MakeEngine();
    e->Frame(kFrame);
    bench::Side ours, plain;
    int64_t sum = 0;
    for (auto _ : state) {
        ours.Time([&] {
            for (int i = 0; i < kCalls; ++i)
                sum += platform::Screen::width();
        });
        plain.Time([&] {
            for (int i = 0; i < kCalls; ++i)
                sum += bench::PlainScreenWidth();
        });
    }
    benchmark::DoNotOptimize(sum);
    const double calls = static_cast<double>(ours.sections()) * kCalls;
    bench::ReportRatio(state, "ratio", ours.seconds(), plain.seconds(), "lookup", "plain", calls);
}
BENCHMARK(Core_ModuleLookupRatio)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);

// Target: under 0.5 s for 10,000 objects.
void Core_Load10kObjectScene(benchmark::State& state) {
    auto engine = MakeEngine();
    platform::Json doc = ManyObjects(10000);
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
