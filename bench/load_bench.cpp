// Loading, unloading, teardown and mass removal of scenes whose objects have colliders, renderers and
// references to other objects, at 10,000 and 100,000 objects. Each is reported per object, and as the
// ratio of the time per object at 100,000 to that at 10,000: linear work reads about 1.
// Run: build/corvel_bench --benchmark_filter=Load
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchReport.h"
#include "platform/Prelude.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/SceneLoader.h"

namespace bench {

// A behaviour that holds references to other objects of its scene, as a level's components do.
class BenchLink : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> target;
    platform::Ref<platform::Transform> follow;
};

} // namespace bench
PLATFORM_REGISTER(bench::BenchLink, platform::Behaviour, FIELDS(target, follow))

namespace {

using bench::Clock;

// Objects in rows, each with a box collider, a cube renderer and a link to another object (mostly
// further on in the file) and to a part of a third; every tenth object has a part of its own.
std::string LinkedScene(int n) {
    platform::Json objects = platform::Json::array();
    auto name = [](int i) { return "Object" + std::to_string(i); };
    for (int i = 0; i < n; ++i) {
        const int partOwner = (i * 13 + 50) % n / 10 * 10;
        platform::Json o = {
            {"name", name(i)},
            {"position", {(i % 1000) * 2.0, (i / 1000) * 2.0, 0}},
            {"components",
             {{{"type", "BoxCollider"}},
              {{"type", "MeshRenderer"}, {"shape", "cube"}, {"materials", {{{"color", {0.5, 0.5, 0.5, 1}}}}}},
              {{"type", "BenchLink"},
               {"target", name((i * 7 + 1) % n)},
               {"follow", name(partOwner) + "/Part"}}}}};
        if (i % 10 == 0)
            o["children"] = {
                {{"name", "Part"}, {"position", {0, 1, 0}}, {"components", {{{"type", "SphereCollider"}}}}}};
        objects.push_back(std::move(o));
    }
    return platform::Json{{"objects", objects}}.dump();
}

std::unique_ptr<platform::Engine> MakeEngine() {
    platform::EngineOptions o;
    o.userDataDir = (std::filesystem::temp_directory_path() / "corvel-bench").string();
    return std::make_unique<platform::Engine>(o);
}

constexpr double kFrame = 1.0 / 30.0;

struct Times {
    double load = 0, unload = 0, teardown = 0, removal = 0;
};

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Loading is parsing the text, building and resolving the objects and the first frame, whose physics
// step places the colliders.
platform::Scene* Load(platform::Engine& e, const std::string& text, double& seconds) {
    const auto t0 = Clock::now();
    platform::Scene* s = e.LoadSceneJson(platform::SceneLoader::ParseText(text, "bench.json"), "bench.json");
    e.Frame(kFrame);
    seconds += Since(t0);
    return s;
}

Times Measure(const std::string& text) {
    Times t;
    {
        auto e = MakeEngine();
        platform::Scene* s = Load(*e, text, t.load);
        const auto t0 = Clock::now();
        e->UnloadScene(s);
        t.unload += Since(t0);
    }
    {
        double ignored = 0;
        auto e = MakeEngine();
        Load(*e, text, ignored);
        const auto t0 = Clock::now();
        e.reset();
        t.teardown += Since(t0);
    }
    {
        double ignored = 0;
        auto e = MakeEngine();
        Load(*e, text, ignored);
        const auto t0 = Clock::now();
        std::vector<platform::GameObject*> roots;
        for (platform::GameObject* g : e->objects())
            if (!g->transform().parent()) roots.push_back(g);
        for (platform::GameObject* g : roots)
            platform::Destroy(g);
        e->Frame(kFrame);
        t.removal += Since(t0);
    }
    return t;
}

void Load_LinearInObjects(benchmark::State& state) {
    constexpr int kSmall = 10000, kLarge = 100000;
    const std::string small = LinkedScene(kSmall), large = LinkedScene(kLarge);
    Times s, l;
    for (auto _ : state) {
        const Times a = Measure(small), b = Measure(large);
        s.load += a.load, s.unload += a.unload, s.teardown += a.teardown, s.removal += a.removal;
        l.load += b.load, l.unload += b.unload, l.teardown += b.teardown, l.removal += b.removal;
    }
    const double n = static_cast<double>(state.iterations());
    auto report = [&](const std::string& what, double small, double large) {
        state.counters[what + "_growth"] = (large / kLarge) / std::max(1e-12, small / kSmall);
        state.counters[what + "_us_per_object_10k"] = small / n / kSmall * 1e6;
        state.counters[what + "_us_per_object_100k"] = large / n / kLarge * 1e6;
    };
    report("load", s.load, l.load);
    report("unload", s.unload, l.unload);
    report("teardown", s.teardown, l.teardown);
    report("removal", s.removal, l.removal);
    // Target: under 2 s for 100,000 objects with references.
    state.counters["load_ms_100k"] = l.load / n * 1e3;
}
BENCHMARK(Load_LinearInObjects)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

} // namespace
