// The demo level's sound zones as `corvel run` plays data/scripts/there-and-back.json: the forest bed,
// the main theme with its stopper, the guitar theme and the water over the pit start and stop where the
// hero passes, on the way there, at the respawn and on the way back.
#include <gtest/gtest.h>

#include "SourceDir.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/World.h"

using platform::testing::World;

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;

struct Heard {
    std::string what; // "start " or "stop " and the event's name
    float heroX;
};

TEST(DemoSound, TheZonesStartAndStopTheirSoundsAsTheHeroRunsThereAndBack) {
    auto w = World::FromFile(kRoot + "/data/scenes/demo.json");
    const auto script = platform::InputScript::ParseFile(kRoot + "/data/scripts/there-and-back.json");
    std::vector<Heard> heard;
    // In the order they happen, with where the hero is then.
    const int listener = platform::Trace::AddListener([&](const platform::TraceEvent& e) {
        if (e.kind != "audio.start" && e.kind != "audio.stop") return;
        const std::string path = e.data["path"];
        if (path.rfind("event:/Corvel/", 0) == 0) return;          // the hero's own sounds
        if (path.rfind("event:/Environment/EMY_", 0) == 0) return; // the caged wolf's
        heard.push_back({(e.kind == "audio.start" ? "start " : "stop ") + path.substr(path.rfind('/') + 1),
                         w->Object("Player").transform().position().x});
    });
    for (int f = 1; f <= 800; ++f) {
        script.Apply(f);
        w->Step();
    }
    platform::Trace::RemoveListener(listener);
    const struct {
        const char* what;
        float low, high; // where the hero is when it is heard
    } expected[] = {
        {"start ENV_Forest_Background_All", 4, 6},   // into the forest bed
        {"start Music", 9, 11},                      // into the main theme's zone
        {"stop Music", 34, 36},                      // its stopper
        {"stop ENV_Forest_Background_All", 44, 46},  // out of the forest
        {"start Music_2", 49, 51},                   // the guitar zone
        {"start ENV_Rushing_Water_All", 69, 71},     // over the pit
        {"stop ENV_Rushing_Water_All", 59, 61},      // the respawn at the checkpoint leaves it
        {"start ENV_Forest_Background_All", 44, 46}, // back into the forest
        {"start Music", 29, 31},                     // the stopper re-armed the main theme
        {"stop Music_2", 29, 31},                    // which silences the guitar
        {"stop ENV_Forest_Background_All", 4, 6},
    };
    ASSERT_EQ(heard.size(), std::size(expected));
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].what, expected[i].what);
        EXPECT_GE(heard[i].heroX, expected[i].low);
        EXPECT_LE(heard[i].heroX, expected[i].high);
    }
    EXPECT_TRUE(w->Logs(platform::LogLevel::Warning).empty());
}

} // namespace
