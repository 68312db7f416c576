/*
 * Static initialisation registers two engine modules whose PhysicsStep calls bracket a step. The
 * first stores the clock in a shared start point; the second adds the time elapsed since then to a
 * running total and counts the step. The totals are never reset, so a caller measuring an interval
 * subtracts an earlier reading.
 */
#include "bench/StepTimer.h"

#include <chrono>
#include <memory>

#include "platform/runtime/EngineModule.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
// One start point serves every engine, so steps of two engines must not overlap.
Clock::time_point g_start;
Clock::duration g_total{};
long g_steps = 0;

// The physics module is the only one with work in the step phase: these run first and last in it.
struct Before : platform::EngineModule {
    void PhysicsStep(double) override { g_start = Clock::now(); }
};
struct After : platform::EngineModule {
    void PhysicsStep(double) override {
        g_total += Clock::now() - g_start;
        ++g_steps;
    }
};

// Initialised for its side effect; the second Add runs only if the first returns true.
[[maybe_unused]] const bool registered =
    platform::ModuleRegistry::Add({"bench step start", platform::ModuleOrder::Input - 1,
                                   [](platform::Engine&) -> std::unique_ptr<platform::EngineModule> {
                                       return std::make_unique<Before>();
                                   }}) &&
    platform::ModuleRegistry::Add({"bench step end", platform::ModuleOrder::Game + 1000,
                                   [](platform::Engine&) -> std::unique_ptr<platform::EngineModule> {
                                       return std::make_unique<After>();
                                   }});

} // namespace

double PhysicsStepSeconds() {
    // Floating-point seconds keep the fraction: 1,500 microseconds read as 0.0015.
    return std::chrono::duration<double>(g_total).count();
}
long PhysicsSteps() {
    return g_steps;
}

} // namespace bench
