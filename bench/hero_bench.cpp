// One frame of the demo level (the hero running on his motor, life control, the camera and its zone,
// physics included) against one physics step of the same world alone. The figure is the ratio, measured
// in one run. Run: build/corvel_bench --benchmark_filter=Hero
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "SourceDir.h"
#include "platform/Prelude.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"

namespace {

void Hero_DemoFrameAgainstPhysicsStep(benchmark::State& state) {
    platform::EngineOptions o;
    o.userDataDir = (std::filesystem::temp_directory_path() / "corvel-bench").string();
    platform::Engine engine(o);
    engine.LoadSceneFile(std::string(CORVEL_SOURCE_DIR) + "/data/scenes/demo.json");
    platform::TouchControls::Module().ScriptAxis("Horizontal", 1);
    auto* physics = engine.module<platform::PhysicsWorld>();
    Transform& hero = GameObject::Find("Player")->transform();
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0 / 30.0);
    double frameTime = 0, stepTime = 0;
    int64_t n = 0;
    for (auto _ : state) {
        // Keep him on the ground: back to the start before he runs off its end.
        if (++n % 300 == 0) {
            state.PauseTiming();
            hero.SetPosition(Vector3(0, 1, 0));
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0 / 30.0);
        auto t1 = std::chrono::steady_clock::now();
        physics->PhysicsStep(0.02);
        auto t2 = std::chrono::steady_clock::now();
        frameTime += std::chrono::duration<double>(t1 - t0).count();
        stepTime += std::chrono::duration<double>(t2 - t1).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameTime / iterations * 1e6;
    state.counters["physics_step_us"] = stepTime / iterations * 1e6;
    state.counters["ratio"] = stepTime > 0 ? frameTime / stepTime : 0;
}
BENCHMARK(Hero_DemoFrameAgainstPhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace
