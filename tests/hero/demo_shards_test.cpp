// The demo level's shards as data/scripts/shards.json plays them: two collected and banked at the
// checkpoint, a third collected past it and lost in the pit, and after a program restart with the same
// data directory the two banked ones kept and never banked again. Each run starts as a continue from the
// level's start, and the script waits 200 frames first, so a new game's intro fall would be over too.
#include <gtest/gtest.h>

#include "SourceDir.h"
#include "hero/GUIManager.h"
#include "hero/lifeControl.h"
#include "mobile/SavedGameData.h"
#include "platform/render/Camera.h"
#include "platform/runtime/InputScript.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"
#include "platform/ui/Text.h"

using platform::Preferences;
using platform::testing::World;

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;

// The demo started as a continue from its first checkpoint's place, in `dataDir`.
std::unique_ptr<World> DemoContinuing(const std::string& dataDir) {
    platform::testing::WorldOptions o;
    o.userDataDir = dataDir;
    auto w = std::make_unique<World>(o);
    Preferences::SetInt("canload", 1);
    Preferences::SetInt("loadChapter", -1);
    Preferences::SetFloat("x", 0);
    Preferences::SetFloat("y", 1);
    Preferences::SetFloat("z", 0);
    w->LoadFile(kRoot + "/data/scenes/demo.json");
    return w;
}

// What one run of the script showed.
struct Outcome {
    std::string atStart, mostShown, atEnd;
    int savedAtEnd = 0, deaths = 0, bankings = 0, outOfView = 0;
};

Outcome Play(World& w) {
    const auto script = platform::InputScript::ParseFile(kRoot + "/data/scripts/shards.json");
    auto& counter = w.Get<GUIManager>("HUD/ShardCount");
    auto& text = w.Get<platform::Text>("HUD/ShardCount");
    Outcome r;
    bool dark = false;
    for (int f = 1; f <= 650; ++f) {
        script.Apply(f);
        w.Step();
        if (f == 1) r.atStart = text.text;
        if (text.text > r.mostShown) r.mostShown = text.text;
        const bool now = w.Get<lifeControl>("Player").noOneCanSee;
        if (now && !dark) ++r.deaths;
        dark = now;
        const Vector3 v =
            platform::Camera::main()->WorldToViewportPoint(w.Object("Player").transform().position());
        if (!(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1)) ++r.outOfView;
    }
    for (const auto& e : w.Events("prefs.set"))
        if (e.data["key"] == "coinsSaved") ++r.bankings;
    r.atEnd = text.text;
    r.savedAtEnd = counter.coinsSaved;
    return r;
}

TEST(DemoShards, CollectedBankedAtTheCheckpointAndKeptAcrossADeathAndARestart) {
    platform::testing::TempDir data("corvel-demo-shards");
    {
        auto w = DemoContinuing(data.path());
        const Outcome r = Play(*w);
        EXPECT_EQ(r.atStart, "0/3");
        EXPECT_EQ(r.mostShown, "3/3");
        EXPECT_EQ(r.deaths, 1);
        EXPECT_EQ(r.atEnd, "2/3") << "the shard past the checkpoint went back in the pit";
        EXPECT_EQ(r.savedAtEnd, 2);
        EXPECT_EQ(r.bankings, 2);
        EXPECT_EQ(Preferences::GetInt("coinsSaved"), 2);
        EXPECT_EQ(Zorvik::SavedGameData::fields().coinCounter, 2);
        EXPECT_EQ(Preferences::GetInt("Shard_Shard1_Banked"), 1);
        EXPECT_EQ(Preferences::GetInt("Shard_Shard2_Banked"), 1);
        EXPECT_FALSE(Preferences::HasKey("Shard_Shard3_Banked"));
        EXPECT_EQ(w->Object("Shard3").transform().position(), Vector3(68, 1.2f, 0));
        EXPECT_EQ(r.outOfView, 0);
        EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
    }
    // The program starts again on the same data directory.
    auto w = DemoContinuing(data.path());
    const Outcome r = Play(*w);
    EXPECT_EQ(r.atStart, "2/3");
    EXPECT_EQ(r.mostShown, "3/3") << "only the third shard is there to collect";
    EXPECT_EQ(r.atEnd, "2/3");
    EXPECT_EQ(r.savedAtEnd, 2);
    EXPECT_EQ(r.bankings, 0) << "the banked shards are not banked again";
    EXPECT_EQ(w->Object("Shard1").transform().position(), Vector3(0, 500, 0));
    EXPECT_EQ(r.outOfView, 0);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

} // namespace
