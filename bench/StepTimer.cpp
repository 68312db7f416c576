#include "bench/StepTimer.h"

#include <chrono>
#include <memory>

#include "platform/runtime/EngineModule.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start;
Clock::duration g_total{};
long g_steps = 0;

// The physics module's order is 100; these run just before and just after it.
struct Before : platform::EngineModule {
    void PhysicsStep(double) override { g_start = Clock::now(); }
};
struct After : platform::EngineModule {
    void PhysicsStep(double) override {
        g_total += Clock::now() - g_start;
        ++g_steps;
    }
};

[[maybe_unused]] const bool registered =
    platform::ModuleRegistry::Add({"bench step start", 99,
                                   [](platform::Engine&) -> std::unique_ptr<platform::EngineModule> {
                                       return std::make_unique<Before>();
                                   }}) &&
    platform::ModuleRegistry::Add(
        {"bench step end", 101, [](platform::Engine&) -> std::unique_ptr<platform::EngineModule> {
             return std::make_unique<After>();
         }});

} // namespace

double PhysicsStepSeconds() {
    return std::chrono::duration<double>(g_total).count();
}
long PhysicsSteps() {
    return g_steps;
}

} // namespace bench
