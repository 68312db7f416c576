// A frame of the demo level, and of a level-sized one (the demo with platforms, crates and zones), against
// the physics steps inside that same frame: the figure is the frame's cost over its physics steps'. The
// hero runs to and fro on the ground between the first checkpoint and the first shard, so the timed frames
// hold no death and write no data (the benchmark fails if a file in the data directory changed).
// Run: build/corvel_bench --benchmark_filter=Hero
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "SourceDir.h"
#include "bench/BenchLevel.h"
#include "bench/BenchReport.h"
#include "bench/StepTimer.h"
#include "platform/Prelude.h"
#include "platform/input/TouchControls.h"
#include "platform/runtime/Engine.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;
// A new game's intro (the hero has no control until it ends), then a run ahead past the first checkpoint
// and the dog, then legs to and fro between them and the first shard (x from about 3.5 to 10).
constexpr int kIntro = 170, kAhead = 35, kLeg = 24;

float Axis(int frame) {
    if (frame < kIntro) return 0.f;
    if (frame < kIntro + kAhead) return 1.f;
    return (frame - kIntro - kAhead) / kLeg % 2 ? 1.f : -1.f;
}

void FrameRatio(benchmark::State& state, const platform::Json& scene) {
    platform::EngineOptions o;
    const std::string data = (std::filesystem::temp_directory_path() / "corvel-bench-frame").string();
    std::filesystem::remove_all(data);
    o.userDataDir = data;
    platform::Engine engine(o);
    engine.LoadSceneJson(scene, std::string(CORVEL_SOURCE_DIR) + "/data/scenes/demo.json");
    Transform& hero = GameObject::Find("Player")->transform();
    int frame = 0;
    auto run = [&] {
        platform::TouchControls::Module().ScriptAxis("Horizontal", Axis(frame++));
        engine.Frame(kFrame);
    };
    for (int i = 0; i < kIntro + kAhead + 2 * kLeg; ++i)
        run();
    const auto files = bench::DataFiles(data);
    float lo = hero.position().x, hi = lo;
    bench::Side frames;
    const double physics0 = bench::PhysicsStepSeconds();
    const long steps0 = bench::PhysicsSteps();
    for (auto _ : state) {
        frames.Time(run);
        lo = std::min(lo, hero.position().x);
        hi = std::max(hi, hero.position().x);
    }
    const double physics = bench::PhysicsStepSeconds() - physics0;
    if (bench::DataFiles(data) != files) state.SkipWithError("the timed frames wrote to the data directory");
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, "ratio", frames.seconds(), physics, "frame", "physics", n);
    state.counters["steps_per_frame"] = static_cast<double>(bench::PhysicsSteps() - steps0) / n;
    state.counters["objects"] = static_cast<double>(engine.objects().size());
    state.counters["hero_min_x"] = lo;
    state.counters["hero_max_x"] = hi;
}

void Hero_DemoFrameRatio(benchmark::State& state) {
    FrameRatio(state, bench::LevelScene(0, 0, 0));
}
BENCHMARK(Hero_DemoFrameRatio)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

void Hero_LevelFrameRatio(benchmark::State& state) {
    FrameRatio(state, bench::LevelScene());
}
BENCHMARK(Hero_LevelFrameRatio)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

} // namespace
