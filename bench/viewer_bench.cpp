// The cost of drawing one frame of the demo level offscreen, as a share of the frame budget at 30 frames
// per second. Run: build/corvel_bench --benchmark_filter=Viewer
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>

#include "SourceDir.h"
#include "platform/runtime/Engine.h"
#include "platform/viewer/FrameRenderer.h"

namespace {

void Viewer_DemoFrame(benchmark::State& state) {
    platform::EngineOptions o;
    o.userDataDir = (std::filesystem::temp_directory_path() / "corvel-bench").string();
    platform::Engine engine(o);
    engine.LoadSceneFile(std::string(CORVEL_SOURCE_DIR) + "/data/scenes/demo.json");
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0 / 30.0);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    double total = 0;
    {
        platform::FrameRenderer frame(r, 1280, 720);
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            frame.Draw();
            SDL_RenderPresent(r);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    }
    state.counters["budget_share"] = total / static_cast<double>(state.iterations()) / (1.0 / 30.0);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
BENCHMARK(Viewer_DemoFrame)->Unit(benchmark::kMillisecond);

} // namespace
