// The animation pass in a level-sized world: a frame of 2,000 plain objects without animators, and the same
// frame with 50 animated characters (two-layer machines with transitions). The figure is the ratio of the
// two, measured in one run: the pass should cost per animator, not per object in the world.
// Run: build/corvel_bench --benchmark_filter=Anim
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchReport.h"
#include "platform/runtime/Engine.h"

namespace {

constexpr int kObjects = 2000, kAnimated = 50;

platform::Json Character(int i) {
    return {{"name", "C" + std::to_string(i)},
            {"components",
             {{{"type", "Animator"},
               {"controller",
                {{"parameters", {{{"name", "Run"}, {"type", "bool"}}}},
                 {"layers",
                  {{{"states", {{{"name", "Idle"}}, {{"name", "Run"}, {"length", 0.8}}}},
                    {"transitions",
                     {{{"from", "Idle"}, {"to", "Run"}, {"conditions", {{{"parameter", "Run"}}}}},
                      {{"from", "Run"},
                       {"to", "Idle"},
                       {"conditions", {{{"parameter", "Run"}, {"when", "false"}}}}}}}},
                   {{"weight", 0.5}, {"states", {{{"name", "Arms"}, {"length", 0.4}}}}}}}}}}}}};
}

std::unique_ptr<platform::Engine> MakeWorld(int animated) {
    platform::EngineOptions o;
    o.userDataDir = "/tmp/corvel-bench";
    auto engine = std::make_unique<platform::Engine>(o);
    platform::Json objects = platform::Json::array();
    for (int i = 0; i < kObjects; ++i)
        objects.push_back({{"name", "P" + std::to_string(i)}, {"position", {i, 0, 0}}});
    for (int i = 0; i < animated; ++i)
        objects.push_back(Character(i));
    engine->LoadSceneJson({{"scene", "bench"}, {"objects", objects}}, "bench.json");
    return engine;
}

// Engines are measured one after the other (one engine is current at a time), in equal runs of frames.
double SecondsPerFrame(int animated, int frames) {
    auto engine = MakeWorld(animated);
    engine->Frame(1.0 / 30.0);
    bench::Side side;
    side.Time([&] {
        for (int i = 0; i < frames; ++i)
            engine->Frame(1.0 / 30.0);
    });
    return side.seconds() / frames;
}

void Anim_FrameRatio(benchmark::State& state) {
    constexpr int kFrames = 200;
    double with = 0, without = 0;
    for (auto _ : state) {
        without += SecondsPerFrame(0, kFrames);
        with += SecondsPerFrame(kAnimated, kFrames);
    }
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, "ratio", with / n, without / n, "with_animators", "without");
}
BENCHMARK(Anim_FrameRatio)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);

} // namespace
