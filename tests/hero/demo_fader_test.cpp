// The demo level's older fader as data/scripts/older-kill.json plays it: the dog's "Reset" button on the
// run right, once a new game's intro is over, fades it to black, and at 0.6 the hero dies back at his start with the older reset signal.
#include <gtest/gtest.h>

#include "SourceDir.h"
#include "hero/screenfaderInOut.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/World.h"
#include "platform/ui/ScreenTexture.h"

using platform::testing::World;

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;

TEST(DemoFader, TheResetButtonFadesToBlackAndTheHeroDiesBackAtHisStart) {
    auto w = World::FromFile(kRoot + "/data/scenes/demo.json");
    const auto script = platform::InputScript::ParseFile(kRoot + "/data/scripts/older-kill.json");
    int signalled = 0;
    float xBefore = 0, xAfter = 0;
    for (int f = 1; f <= 310; ++f) {
        script.Apply(f);
        const float x = w->Object("Player").transform().position().x;
        w->Step();
        if (!signalled && w->Get<screenfaderInOut>("screenfadeInOut").isblack) {
            signalled = f;
            xBefore = x;
            xAfter = w->Object("Player").transform().position().x;
        }
    }
    EXPECT_NEAR(signalled, 240 + 5, 1); // 0.2 s after the press
    EXPECT_GT(xBefore, 10);
    EXPECT_NEAR(xAfter, 0, 0.01);
    EXPECT_FALSE(w->Get<platform::ScreenTexture>("screenfadeInOut").enabled()) << "clear again";
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

} // namespace
