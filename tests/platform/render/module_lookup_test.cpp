// Looking up an engine module by type: the first of its kind in module order, found once and kept only
// while the modules stand (not while they are being made or going).
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Engine.h"

using platform::ModuleOrder;
using platform::ModuleRegistry;

namespace {

// Two modules of one kind after an early one that looks for them while the engine is still making its
// modules; the first of the kind looks for the second as it goes, after the second went.
struct Probe : platform::EngineModule {};
struct SecondProbe;
Probe* g_seenWhileMaking = nullptr;
SecondProbe* g_seenWhileGoing = nullptr;
bool g_looked = false;
struct EarlyLooker : platform::EngineModule {
    explicit EarlyLooker(platform::Engine& e) {
        g_seenWhileMaking = e.module<Probe>();
        g_looked = true;
    }
};
struct FirstProbe : Probe {
    explicit FirstProbe(platform::Engine& e) : engine(e) {}
    ~FirstProbe() override;
    platform::Engine& engine;
};
struct SecondProbe : Probe {};
struct NotMade : platform::EngineModule {};
FirstProbe::~FirstProbe() {
    g_seenWhileGoing = engine.module<SecondProbe>();
    g_looked = true;
}
const bool kProbes =
    ModuleRegistry::Add({"early looker", ModuleOrder::Game + 900,
                         [](platform::Engine& e) { return std::make_unique<EarlyLooker>(e); }}) &&
    ModuleRegistry::Add({"first probe", ModuleOrder::Game + 901,
                         [](platform::Engine& e) { return std::make_unique<FirstProbe>(e); }}) &&
    ModuleRegistry::Add({"second probe", ModuleOrder::Game + 902,
                         [](platform::Engine&) { return std::make_unique<SecondProbe>(); }});

TEST(ModuleLookup, FindsTheFirstModuleOfItsKindInOrderAndKeepsFindingItOnlyWhileItIsThere) {
    ASSERT_TRUE(kProbes);
    platform::EngineOptions o;
    o.useProjectFile = false;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        g_looked = false;
        g_seenWhileMaking = reinterpret_cast<Probe*>(&o); // anything but null
        auto e = std::make_unique<platform::Engine>(o);
        EXPECT_TRUE(g_looked);
        EXPECT_EQ(g_seenWhileMaking, nullptr) << "not made yet";
        Probe* first = e->module<Probe>();
        ASSERT_NE(first, nullptr) << "the early miss was kept";
        EXPECT_NE(dynamic_cast<FirstProbe*>(first), nullptr) << "not the first in order";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e->module<Probe>(), first);
            EXPECT_EQ(e->module<FirstProbe>(), first);
            ASSERT_NE(e->module<SecondProbe>(), nullptr);
            EXPECT_NE(static_cast<Probe*>(e->module<SecondProbe>()), first);
            EXPECT_EQ(e->module<NotMade>(), nullptr);
            EXPECT_EQ(e->module<platform::RenderModule>(), &platform::RenderModule::Current());
        }
        platform::Screen::SetResolution(640, 360, false);
        EXPECT_EQ(platform::Screen::width(), 640);
        {
            // A nested engine has modules of its own, and its own lookups.
            platform::Engine inner(o);
            EXPECT_NE(inner.module<Probe>(), nullptr);
            EXPECT_NE(inner.module<Probe>(), first);
            EXPECT_NE(&platform::RenderModule::Current(), e->module<platform::RenderModule>());
        }
        EXPECT_EQ(e->module<Probe>(), first);
        EXPECT_EQ(&platform::RenderModule::Current(), e->module<platform::RenderModule>());
        g_looked = false;
        g_seenWhileGoing = reinterpret_cast<SecondProbe*>(&o);
        e.reset();
        EXPECT_TRUE(g_looked);
        EXPECT_EQ(g_seenWhileGoing, nullptr) << "the second went before the first";
    }
}

} // namespace
