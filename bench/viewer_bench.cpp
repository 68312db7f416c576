// The cost of drawing one frame offscreen at 1280 x 720, of the demo level and of a level-sized one (the
// demo with platforms, crates and zones), as a share of the frame budget at 30 frames per second.
// Run: build/corvel_bench --benchmark_filter=Viewer
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>

#include "SourceDir.h"
#include "bench/BenchLevel.h"
#include "bench/BenchReport.h"
#include "platform/runtime/Engine.h"
#include "platform/viewer/FrameRenderer.h"

namespace {

constexpr double kBudget = 1.0 / 30.0;

void DrawRatio(benchmark::State& state, const platform::Json& scene) {
    platform::EngineOptions o;
    o.userDataDir = (std::filesystem::temp_directory_path() / "corvel-bench").string();
    platform::Engine engine(o);
    engine.LoadSceneJson(scene, std::string(CORVEL_SOURCE_DIR) + "/data/scenes/demo.json");
    for (int i = 0; i < 30; ++i)
        engine.Frame(kBudget);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    bench::Side draw;
    {
        platform::FrameRenderer frame(r, 1280, 720);
        for (auto _ : state)
            draw.Time([&] {
                frame.Draw();
                SDL_RenderPresent(r);
            });
    }
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, "ratio", draw.seconds() / n, kBudget, "draw", "budget");
    state.counters["objects"] = static_cast<double>(engine.objects().size());
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

void Viewer_DemoDrawRatio(benchmark::State& state) {
    DrawRatio(state, bench::LevelScene(0, 0, 0));
}
BENCHMARK(Viewer_DemoDrawRatio)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);

void Viewer_LevelDrawRatio(benchmark::State& state) {
    DrawRatio(state, bench::LevelScene());
}
BENCHMARK(Viewer_LevelDrawRatio)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);

} // namespace
