// The demo level's touch tutorials as data/scripts/tutorials.json plays them on a new game: the movement
// stick after the intro, the jump button, the dog's button and the levitation prompts, each completed by
// touch; after a program restart with the same data directory none of them shows again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SourceDir.h"
#include "platform/runtime/InputScript.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

using platform::Preferences;
using platform::testing::World;

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;
const char* kPrompts[] = {"Tutorials/MovePrompt",      "Tutorials/JumpPrompt",
                          "Tutorials/TuvoPrompt",      "Tutorials/LevitatePrompt1",
                          "Tutorials/LevitatePrompt2", "Tutorials/LevitatePrompt3"};
const char* kKeys[] = {"MoveTutorialCompleted", "JumpTutorialCompleted", "GrabTuvoTutorialCompleted",
                       "LevitateTutorialCompleted"};

struct Outcome {
    int promptsShown = 0; // prompts seen up at some frame
    int completions = 0;  // tutorial keys stored as 1 during the run
};

Outcome Play(const std::string& dataDir) {
    platform::testing::WorldOptions o;
    o.userDataDir = dataDir;
    World w(o);
    w.LoadFile(kRoot + "/data/scenes/demo.json");
    const auto script = platform::InputScript::ParseFile(kRoot + "/data/scripts/tutorials.json");
    Outcome r;
    bool seen[std::size(kPrompts)] = {};
    for (int f = 1; f <= 760; ++f) {
        script.Apply(f);
        w.Step();
        for (size_t i = 0; i < std::size(kPrompts); ++i)
            seen[i] = seen[i] || w.Object(kPrompts[i]).activeInHierarchy();
    }
    for (bool s : seen)
        r.promptsShown += s;
    for (const auto& e : w.Events("prefs.set"))
        for (const char* key : kKeys)
            r.completions += e.data["key"] == key && e.data["value"] == 1;
    for (const char* key : kKeys)
        EXPECT_EQ(Preferences::GetInt(key), 1) << key;
    EXPECT_TRUE(w.Logs(platform::LogLevel::Error).empty());
    w.engine().Shutdown();
    return r;
}

TEST(DemoTutorials, TouchCompletesTheTutorialsOnceAndALaterRunShowsThemNoMore) {
    platform::testing::TempDir dir("corvel-demo-tutorials");
    const Outcome first = Play(dir.path());
    EXPECT_EQ(first.promptsShown, 6);
    EXPECT_EQ(first.completions, 4);
    const Outcome second = Play(dir.path());
    EXPECT_EQ(second.promptsShown, 0);
    EXPECT_EQ(second.completions, 0);
}

} // namespace
