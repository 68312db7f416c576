// The demo level's fall pit, continued from the start with "Horizontal" held: through the checkpoint, into
// the pit, counted, and back at the checkpoint after the blackout.
#include <gtest/gtest.h>

#include "SourceDir.h"
#include "hero/GUIDeaths.h"
#include "hero/lifeControl.h"
#include "mobile/SavedGameData.h"
#include "platform/runtime/InputScript.h"
#include "platform/storage/Preferences.h"
#include "tests/hero/DemoStart.h"
#include "tests/hero/HazardScene.h"

using platform::testing::World;

namespace {

struct DemoPit : ::testing::Test {};

TEST_F(DemoPit, TheDemoHeroRunsIntoThePitIsCountedAndRespawnsAtTheCheckpoint) {
    auto w = herotest::DemoFromItsStart();
    const auto script = platform::InputScript::Parse(
        platform::Json::parse(R"([{"frame": 1, "axis": "Horizontal", "value": 1}])"), "run.json");
    int firstDark = -1;
    float xWhenDark = 0;
    for (int f = 1; f <= 360; ++f) {
        script.Apply(f);
        w->Step();
        if (firstDark < 0 && w->Get<lifeControl>("Player").noOneCanSee) {
            firstDark = f;
            xWhenDark = w->Object("Player").transform().position().x;
        }
    }
    EXPECT_EQ(w->Get<GUIDeaths>("GUIDeaths").deathFall, 1);
    EXPECT_EQ(platform::Preferences::GetInt("deathFall"), 1);
    EXPECT_EQ(Zorvik::SavedGameData::fields().deathFall, 1);
    const auto over = hazardtest::Analytics(*w, "GameOver");
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(
        over[0],
        (platform::Json{{"CheckpointIndex", 1.0}, {"CheckpointName", "CheckPoint1"}, {"DeathByFalling", 1}}));
    ASSERT_GT(firstDark, 0);
    EXPECT_NEAR(xWhenDark, 60, 0.5); // the respawn position the checkpoint set
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

} // namespace
