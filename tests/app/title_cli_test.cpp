// `corvel run` of the title scene with the scripts in data/scripts: a new game reaches the level and its
// intro, a second run over the same data directory continues at the saved checkpoint, and scripted
// service answers drive the title's wait for the cloud through each of its outcomes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SourceDir.h"
#include "app/Cli.h"
#include "platform/Prelude.h"
#include "platform/testing/TempDir.h"

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;

// The event lines of one run of the title.
std::vector<platform::Json> RunTitle(const std::string& script, int frames, const std::string& dataDir) {
    std::ostringstream out, err;
    const int code =
        corvel::Main({"run", kRoot + "/data/scenes/title.json", "--frames", std::to_string(frames), "--input",
                      kRoot + "/data/scripts/" + script, "--data-dir", dataDir},
                     out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::vector<platform::Json> events;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        auto j = platform::Json::parse(line);
        if (!j.contains("watch")) events.push_back(j);
    }
    return events;
}

std::vector<platform::Json> Of(const std::vector<platform::Json>& events, const std::string& kind,
                               const std::string& step = "") {
    std::vector<platform::Json> out;
    for (const auto& e : events)
        if (e["event"] == kind && (step.empty() || e.value("step", "") == step)) out.push_back(e);
    return out;
}

class TitleRun : public ::testing::Test {
protected:
    platform::testing::TempDir tmp{"corvel-titlerun"};
    std::string dir = tmp.path();
};

TEST_F(TitleRun, ANewGameReachesTheIntroAndTheNextRunContinuesAtTheCheckpoint) {
    const auto first = RunTitle("title-new-game.json", 800, dir);
    ASSERT_EQ(Of(first, "title", "newGame").size(), 1u);
    const auto starts = Of(first, "level.start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["kind"], "newGame");
    ASSERT_EQ(Of(first, "intro", "fall").size(), 1u);
    EXPECT_EQ(Of(first, "intro", "control").size(), 1u);
    int landings = 0;
    for (const auto& e : Of(first, "audio.oneshot"))
        if (e["path"] == "event:/Corvel/Corvel_Intro_Land") ++landings;
    EXPECT_EQ(landings, 1);
    bool reached = false;
    for (const auto& e : Of(first, "analytics"))
        if (e["values"].value("CheckpointName", "") == "CheckPoint1") reached = true;
    EXPECT_TRUE(reached);

    const auto second = RunTitle("title-continue.json", 360, dir);
    EXPECT_EQ(Of(second, "title", "cloudLoaded").size(), 1u); // the first run's progress, from the cloud
    const auto resumed = Of(second, "level.start");
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0]["kind"], "continue");
    EXPECT_EQ(resumed[0]["hero"], (platform::Json::array({60.0, 1.0, 0.0})));
    EXPECT_TRUE(Of(second, "intro").empty());
}

TEST_F(TitleRun, PlayWithoutASceneOpensOnTheTitle) {
    setenv("SDL_VIDEODRIVER", "dummy", 1); // play opens its window on a virtual display
    std::ostringstream out, err;
    const std::string trace = tmp / "trace.jsonl";
    ASSERT_EQ(corvel::Main({"play", "--frames", "3", "--data-dir", dir, "--trace", trace}, out, err), 0)
        << err.str();
    std::ostringstream events;
    events << std::ifstream(trace).rdbuf();
    EXPECT_NE(events.str().find(R"("event":"title","step":"cloudWait")"), std::string::npos) << events.str();
}

TEST_F(TitleRun, AServicesEntryDrivesTheCloudWaitThroughEachOutcome) {
    struct Case {
        const char* script;
        const char* step;
        const char* status;
        int frame; // about when the wait ends
    };
    const Case cases[] = {
        {"title-signin-fails.json", "cloudFailed", "UnknownError", 2},
        {"title-cloud-times-out.json", "cloudFailed", "Timeout", 452},
        {"title-cloud-slow.json", "cloudFailed", "InvalidData", 63}, // nothing stored yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto events = RunTitle(c.script, 760, dir);
        ASSERT_EQ(Of(events, "title", "cloudWait").size(), 1u);
        const auto ended = Of(events, "title", c.step);
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0]["status"], c.status);
        EXPECT_NEAR(ended[0]["frame"].get<int>(), c.frame, 2);
        const auto menu = Of(events, "title", "menu");
        ASSERT_EQ(menu.size(), 1u);
        EXPECT_NEAR(menu[0]["frame"].get<int>() - ended[0]["frame"].get<int>(), 285, 1);
    }
    // With progress in the cloud the slow answer is taken.
    RunTitle("title-new-game.json", 400, dir);
    const auto taken = RunTitle("title-cloud-slow.json", 100, dir);
    const auto loaded = Of(taken, "title", "cloudLoaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NEAR(loaded[0]["frame"].get<int>(), 63, 2);
}

} // namespace
