// The engine's module list: every module has its own place, so no order is left to the link.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime/EngineModule.h"

using platform::ModuleFactory;
using platform::ModuleOrder;
using platform::ModuleRegistry;

namespace {

std::vector<std::string> Names(const std::vector<ModuleFactory>& factories) {
    std::vector<std::string> out;
    for (const auto& f : factories)
        out.push_back(f.name);
    return out;
}

TEST(ModuleOrder, FactoriesComeInAscendingOrderAndATieIsRefusedNamingBoth) {
    struct Case {
        const char* name;
        std::vector<ModuleFactory> factories;
        std::vector<std::string> ordered; // empty: refused
        const char* refusal;
    };
    const Case cases[] = {
        {"registered out of order",
         {{"gui", ModuleOrder::Gui, {}},
          {"input", ModuleOrder::Input, {}},
          {"physics", ModuleOrder::Physics, {}}},
         {"input", "physics", "gui"},
         nullptr},
        {"a game module after the platform's",
         {{"game", ModuleOrder::Game, {}}, {"gui", ModuleOrder::Gui, {}}},
         {"gui", "game"},
         nullptr},
        {"two that tie",
         {{"input", ModuleOrder::Input, {}},
          {"first", ModuleOrder::Physics, {}},
          {"second", ModuleOrder::Physics, {}}},
         {},
         "\"first\" and \"second\" share the order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.refusal) {
            EXPECT_EQ(Names(ModuleRegistry::Ordered(c.factories)), c.ordered);
            continue;
        }
        try {
            ModuleRegistry::Ordered(c.factories);
            ADD_FAILURE() << "a tie was accepted";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
    }
}

TEST(ModuleOrder, EveryPlatformModuleHasItsOwnPlaceBeforeTheGamesModules) {
    const auto ordered = ModuleRegistry::Ordered(ModuleRegistry::All());
    ASSERT_FALSE(ordered.empty());
    for (const auto& f : ordered) {
        EXPECT_GE(f.order, 0) << f.name;
        EXPECT_LT(f.order, ModuleOrder::Game) << f.name;
    }
}

} // namespace
