// The preference store: values across runs, type rules, deletion, and what a crash or a bad file does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/Prelude.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/World.h"

using platform::Preferences;
using platform::testing::World;
using platform::testing::WorldOptions;
namespace fs = std::filesystem;

namespace {

// A data directory that outlives one World, so a second World is a second run of the game.
class TwoRuns : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "corvel-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        platform::AtomicFile::SimulateCrashBeforeRename(0);
        fs::remove_all(dir);
    }
    std::unique_ptr<World> Run() {
        WorldOptions o;
        o.userDataDir = dir;
        return std::make_unique<World>(o);
    }
    std::string File() const { return dir + "/preferences.json"; }
    std::string dir;
};

TEST_F(TwoRuns, ValuesSurviveARunAndComeBackWithTheirTypes) {
    {
        auto w = Run();
        Preferences::SetInt("GUIDeaths", 42);
        Preferences::SetFloat("gameLoader", -12.75f);
        Preferences::SetString("SavedGameData", "a\"b\\c\n");
        Preferences::SetInt("Checkpoint_../../x_Unlocked", 1); // keys are data, never paths
        w->Step(1);
        EXPECT_TRUE(fs::exists(File())) << "written at the end of the frame with changes";
        Preferences::SetInt("GUIDeaths", 43); // no frame after this one: written when the run stops
    }
    auto w = Run();
    EXPECT_EQ(Preferences::GetInt("GUIDeaths", 0), 43);
    EXPECT_EQ(Preferences::GetFloat("gameLoader", 0.f), -12.75f);
    EXPECT_EQ(Preferences::GetString("SavedGameData", ""), "a\"b\\c\n");
    EXPECT_EQ(Preferences::GetInt("Checkpoint_../../x_Unlocked", 0), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1)
        << "one file holds every key";
    EXPECT_TRUE(w->Logs().empty());
}

TEST_F(TwoRuns, WritesAreTracedAndOnlyChangedFramesWrite) {
    auto w = Run();
    Preferences::SetInt("a", 1);
    w->Step(1);
    fs::remove(File());
    w->Step(3);
    EXPECT_FALSE(fs::exists(File())) << "no change, no write";
    Preferences::SetString("b", "x");
    w->Step(1);
    EXPECT_TRUE(fs::exists(File()));
    auto sets = w->Events("prefs.set");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].data, (platform::Json{{"key", "a"}, {"type", "int"}, {"value", 1}}));
    EXPECT_EQ(sets[1].data["type"], "string");
}

TEST_F(TwoRuns, AKeyOfAnotherTypeOrAMissingKeyReadsTheDefault) {
    auto w = Run();
    Preferences::SetInt("i", 7);
    Preferences::SetFloat("f", 0.5f);
    Preferences::SetString("s", "text");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {"i", 7, -1.f, "none"},
        {"f", -9, 0.5f, "none"},
        {"s", -9, -1.f, "text"},
        {"missing", -9, -1.f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Preferences::GetInt(c.key, c.asInt == 7 ? 0 : -9), c.asInt);
        EXPECT_EQ(Preferences::GetFloat(c.key, c.asFloat == 0.5f ? 0.f : -1.f), c.asFloat);
        EXPECT_EQ(Preferences::GetString(c.key, c.asString == "text" ? "" : "none"), c.asString);
    }
    EXPECT_TRUE(Preferences::HasKey("f"));
    EXPECT_FALSE(Preferences::HasKey("missing"));
    Preferences::SetString("i", "now text"); // a set replaces the type
    EXPECT_EQ(Preferences::GetInt("i", -1), -1);
}

TEST_F(TwoRuns, DeleteAllAndDeleteKeyLastIntoTheNextRun) {
    {
        auto w = Run();
        Preferences::SetInt("keep", 1);
        Preferences::SetInt("drop", 2);
        w->Step(1);
        Preferences::DeleteKey("drop");
        w->Step(1);
    }
    {
        auto w = Run();
        EXPECT_TRUE(Preferences::HasKey("keep"));
        EXPECT_FALSE(Preferences::HasKey("drop"));
        Preferences::DeleteAll();
        EXPECT_FALSE(Preferences::HasKey("keep"));
        w->Step(1);
    }
    auto w = Run();
    EXPECT_FALSE(Preferences::HasKey("keep"));
    EXPECT_EQ(Preferences::GetInt("keep", -5), -5);
}

TEST_F(TwoRuns, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
    {
        auto w = Run();
        Preferences::SetInt("GUIDeaths", 1);
        w->Step(1);
    }
    std::string before;
    {
        std::ifstream in(File());
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    {
        auto w = Run();
        Preferences::SetInt("GUIDeaths", 2);
        // The process dies inside the rename of both the frame-end write and the write at stop.
        platform::AtomicFile::SimulateCrashBeforeRename(2);
        w->Step(1);
        EXPECT_TRUE(w->Logged("Preferences not saved", platform::LogLevel::Error));
        std::ifstream in(File());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    }
    auto w = Run();
    EXPECT_EQ(Preferences::GetInt("GUIDeaths", 0), 1);
    EXPECT_TRUE(w->Logs().empty()) << "the old file is whole: nothing to complain about";
}

TEST_F(TwoRuns, ACorruptFileIsMovedAsideAndTheGameStartsEmpty) {
    const std::string bad[] = {
        "{\"format\": 1, \"values\": {\"a\": {\"int\": 1}",            // cut off
        "{\"format\": 1, \"values\": {\"a\": {\"int\": \"one\"}}}",    // wrong type
        "{\"format\": 9, \"values\": {}}",                             // unknown format
        "{\"format\": 1, \"values\": {\"a\": {\"float\": 1e300}}}",    // beyond a float
        "{\"format\": 1, \"values\": {\"a\": {\"int\": 4294967296}}}", // beyond an int
        "{\"format\": 1, \"values\": {\"a\": {\"float\": 1e400}}}",    // beyond a double
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        std::ofstream(File()) << text;
        {
            auto w = Run();
            EXPECT_TRUE(w->Logged("Preferences unreadable", platform::LogLevel::Error));
            EXPECT_TRUE(w->Logged(File()));
            EXPECT_FALSE(Preferences::HasKey("a"));
            std::ifstream aside(File() + ".corrupt");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text);
            Preferences::SetInt("b", 3);
        }
        auto w = Run();
        EXPECT_EQ(Preferences::GetInt("b", 0), 3);
        EXPECT_TRUE(w->Logs().empty());
        fs::remove(File() + ".corrupt");
        fs::remove(File());
    }
}

TEST(KeyFileName, NamesNeverLeaveTheirDirectory) {
    const char* keys[] = {"../x", "/etc/passwd", "a/b", ".", "..", "", "QDR_SavedGame", "caf\xc3\xa9"};
    std::set<std::string> seen;
    for (const char* k : keys) {
        std::string n = platform::KeyFileName(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(n.find('/'), std::string::npos);
        EXPECT_NE(n, ".");
        EXPECT_NE(n, "..");
        EXPECT_FALSE(n.empty());
        EXPECT_TRUE(seen.insert(n).second) << "distinct keys give distinct names";
    }
    EXPECT_EQ(platform::KeyFileName("QDR_SavedGame"), "k_QDR_SavedGame");
    std::string longA(400, 'a'), longB = std::string(399, 'a') + "b";
    EXPECT_LE(platform::KeyFileName(longA).size(), 150u);
    EXPECT_NE(platform::KeyFileName(longA), platform::KeyFileName(longB));
}

} // namespace
