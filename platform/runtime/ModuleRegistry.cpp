/*
 * Collects module factories and hands them out sorted. Add accepts anything; a shared order is
 * found only when Ordered runs, which the engine's constructor does.
 */
#include <algorithm>
#include <stdexcept>

#include "platform/runtime/EngineModule.h"

namespace platform {

namespace {
// Made on first use, so it is ready for factories added during static initialisation.
std::vector<ModuleFactory>& Factories() {
    static std::vector<ModuleFactory> f;
    return f;
}
} // namespace

bool ModuleRegistry::Add(ModuleFactory factory) {
    Factories().push_back(std::move(factory));
    return true;
}

const std::vector<ModuleFactory>& ModuleRegistry::All() {
    return Factories();
}

std::vector<ModuleFactory> ModuleRegistry::Ordered(std::vector<ModuleFactory> factories) {
    std::sort(factories.begin(), factories.end(),
              [](const ModuleFactory& a, const ModuleFactory& b) { return a.order < b.order; });
    // Sorting makes equal orders neighbours: 3, 5, 5 throws at i = 2.
    for (size_t i = 1; i < factories.size(); ++i)
        if (factories[i].order == factories[i - 1].order)
            throw std::logic_error("The engine modules \"" + factories[i - 1].name + "\" and \"" +
                                   factories[i].name + "\" share the order " +
                                   std::to_string(factories[i].order));
    return factories;
}

} // namespace platform
