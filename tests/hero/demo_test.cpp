// The demo level continued from its start: the hero runs with "Horizontal" held, and a scripted death
// request shows the blackout and the respawn.
#include <gtest/gtest.h>

#include "SourceDir.h"
#include "hero/lifeControl.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/World.h"
#include "tests/hero/DemoStart.h"

using platform::testing::World;

namespace {

// Input goes in before the step, so what the script sets for frame f is in place when that frame
// runs. Counting starts at 1 to match the scripts' own frame numbers.
void Play(World& w, const platform::InputScript& script, int frames) {
    for (int f = 1; f <= frames; ++f) {
        script.Apply(f);
        w.Step();
    }
}

TEST(DemoLevel, HoldingHorizontalRunsTheHeroAlongTheGroundIntoTheCameraZone) {
    auto w = herotest::DemoFromItsStart();
    const auto script = platform::InputScript::Parse(
        platform::Json::parse(R"([{"frame": 1, "axis": "Horizontal", "value": 1}])"), "run.json");
    // The axis is set once, at frame 1, and no later entry releases it.
    Play(*w, script, 180);
    const Vector3 p = w->Object("Player").transform().position();
    EXPECT_GT(p.x, 40);
    EXPECT_NEAR(p.y, 1, 0.05);
    EXPECT_FALSE(w->Events("audio.oneshot").empty()); // footsteps
    // Inside the zone the camera took its values.
    EXPECT_EQ(w->Read("mainCamera.SmoothCameraFollow.damping"), 1);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

TEST(DemoLevel, AScriptedFallShowsTheBlackoutAndTheRespawnInTheTrace) {
    auto w = herotest::DemoFromItsStart();
    const auto script = platform::InputScript::Parse(platform::Json::parse(R"([
        {"frame": 1, "axis": "Horizontal", "value": 1},
        {"frame": 30, "set": "Player.lifeControl.dieFall", "value": true}])"),
                                                     "die.json");
    int darkFrames = 0;
    // Starts far above the limit checked below, so a run without a dark frame fails there too.
    float xInBlackout = 100;
    // Written out instead of calling Play, which gives no look at the world between frames.
    for (int f = 1; f <= 120; ++f) {
        script.Apply(f);
        w->Step();
        if (w->Get<lifeControl>("Player").noOneCanSee) {
            ++darkFrames;
            // One dark frame near the start is enough: a larger x in the others, before or after
            // it, doesn't matter.
            xInBlackout = std::min(xInBlackout, w->Object("Player").transform().position().x);
        }
    }
    // Both limits are strict, so 9 to 14 dark frames pass, totalled over the whole run.
    EXPECT_GT(darkFrames, 8);
    EXPECT_LT(darkFrames, 15);
    EXPECT_LT(xInBlackout, 0.5f); // back at the start
    int resets = 0;
    for (const auto& e : w->Events("audio.oneshot"))
        if (e.data["path"] == "event:/Corvel/Corvel_reset") ++resets;
    EXPECT_EQ(resets, 1);
}

} // namespace
