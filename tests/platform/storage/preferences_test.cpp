// The preference store: values across runs, type rules, deletion, and what a crash or a bad file does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <set>

#include "platform/Prelude.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/BackgroundWriter.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

using platform::Preferences;
using platform::testing::World;
using platform::testing::WorldOptions;
namespace fs = std::filesystem;

// Writes a preference as it is switched off and as it goes, as a level's objects do when the game quits.
class WritesOnTheWayOut : public platform::Behaviour {
public:
    // Each hook writes a key of its own, so a failure shows which of the two came too late for the
    // last save.
    void OnDisabled() override { Preferences::SetInt("disabled", 1); }
    void OnRemoved() override { Preferences::SetInt("removed", 1); }
};
// Makes the type known by name, so that a scene's JSON can ask for it as a component.
PLATFORM_REGISTER(WritesOnTheWayOut, platform::Behaviour)

namespace {

// A data directory that outlives one World, so a second World is a second run of the game.
class TwoRuns : public ::testing::Test {
protected:
    // The simulated failures are static counters shared by the whole process. Any count a test
    // leaves unused would hit the next test's writes, so both go back to 0.
    void TearDown() override {
        platform::AtomicFile::SimulateCrashBeforeRename(0);
        platform::AtomicFile::SimulateMoveAsideFailure(0);
    }
    // Hands out ownership so that a test ends a run by ending a scope. The old World must be gone
    // before the next one starts, since stopping is what writes the last changes.
    std::unique_ptr<World> Run() {
        WorldOptions o;
        o.userDataDir = dir;
        return std::make_unique<World>(o);
    }
    std::string File() const { return dir + "/preferences.json"; }
    // Must stay declared before `dir`, which copies its path during construction.
    platform::testing::TempDir temp{"corvel-prefs"};
    const std::string dir = temp.path();
};

TEST_F(TwoRuns, ValuesSurviveARunAndComeBackWithTheirTypes) {
    {
        auto w = Run();
        Preferences::SetInt("GUIDeaths", 42);
        // -12.75 has an exact binary form, so the value read back can be compared for equality.
        Preferences::SetFloat("gameLoader", -12.75f);
        // A quote, a backslash and a newline all need escaping in JSON, so this checks both
        // writing and reading of escapes.
        Preferences::SetString("SavedGameData", "a\"b\\c\n");
        Preferences::SetInt("Checkpoint_../../x_Unlocked", 1); // keys are data, never paths
        w->Step(1);
        // The step only queues the write; Flush waits for it and tells whether it succeeded, so
        // looking for the file earlier would be a race.
        EXPECT_TRUE(Preferences::Store().Flush()); // written off the frame
        EXPECT_TRUE(fs::exists(File())) << "written at the end of the frame with changes";
        Preferences::SetInt("GUIDeaths", 43); // no frame after this one: written when the run stops
    }
    auto w = Run();
    EXPECT_EQ(Preferences::GetInt("GUIDeaths", 0), 43);
    EXPECT_EQ(Preferences::GetFloat("gameLoader", 0.f), -12.75f);
    EXPECT_EQ(Preferences::GetString("SavedGameData", ""), "a\"b\\c\n");
    EXPECT_EQ(Preferences::GetInt("Checkpoint_../../x_Unlocked", 0), 1);
    // Also shows that no temporary file is left behind and that the path-like key made no file of
    // its own.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1)
        << "one file holds every key";
    EXPECT_TRUE(w->Logs().empty());
}

TEST_F(TwoRuns, WhatObjectsWriteAsTheGameQuitsIsSaved) {
    {
        // Builds the World directly because Run has no way to pass a scene.
        WorldOptions o;
        o.userDataDir = dir;
        World w(R"({"objects": [{"name": "A", "components": [{"type": "WritesOnTheWayOut"}]}]})", o);
        w.Step(2);
    }
    auto w = Run();
    // Both keys were set while the World was being torn down, after its last frame. The store's
    // final write must therefore come after the objects have been disabled and removed.
    EXPECT_EQ(Preferences::GetInt("disabled", 0), 1);
    EXPECT_EQ(Preferences::GetInt("removed", 0), 1);
}

// Tells writes apart by deleting the file: if it stays away nothing was written, and if it comes
// back something was.
TEST_F(TwoRuns, WritesAreTracedAndOnlyChangedFramesWrite) {
    auto w = Run();
    Preferences::SetInt("a", 1);
    w->Step(1);
    EXPECT_TRUE(Preferences::Store().Flush());
    fs::remove(File());
    // Three frames without a change; the Flush after them makes sure a queued write would have
    // landed before the check.
    w->Step(3);
    EXPECT_TRUE(Preferences::Store().Flush());
    EXPECT_FALSE(fs::exists(File())) << "no change, no write";
    Preferences::SetString("b", "x");
    w->Step(1);
    EXPECT_TRUE(Preferences::Store().Flush());
    EXPECT_TRUE(fs::exists(File()));
    // Two events for two sets: the trace records changes of values, not writes of the file.
    auto sets = w->Events("prefs.set");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].data, (platform::Json{{"key", "a"}, {"type", "int"}, {"value", 1}}));
    EXPECT_EQ(sets[1].data["type"], "string");
}

// A disk slower than the frames: the changes of later frames join the write still waiting at the end of
// the queue instead of a file's worth of text queued per frame, and the newest values are what is kept.
// Anything queued after that write makes the next change a write of its own, so the order holds.
TEST_F(TwoRuns, ChangesDuringASlowWriteJoinTheWriteStillWaiting) {
    auto w = Run();
    auto& writer = platform::BackgroundWriter::Shared();
    std::promise<void> diskFree;
    std::shared_future<void> free = diskFree.get_future().share();
    // Occupies the writer until the promise is fulfilled. The job holds a shared_future because
    // that can be copied along with the lambda, and the returned number marks its place in the
    // queue.
    const uint64_t stall = writer.Post([free] { free.wait(); });
    // Five changed frames while the disk is stuck; without joining they would queue five writes.
    for (int i = 1; i <= 5; ++i) {
        Preferences::SetInt("count", i);
        w->Step(1);
    }
    // An empty job shows how many were queued in between. If the stall is job 1 and the joined
    // write is job 2, the probe is 3, and 3 - 1 - 1 = 1. It also stands behind that write now, so
    // the next change may no longer join it.
    uint64_t probe = writer.Post([] {});
    EXPECT_EQ(probe - stall - 1, 1u) << "one write is queued behind the stalled disk";
    Preferences::SetInt("count", 6);
    w->Step(1);
    // Same count again: with the probe as 3, the new write is 4 and this job 5, so 5 - 3 - 1 = 1.
    EXPECT_EQ(writer.Post([] {}) - probe - 1, 1u)
        << "a job after the write: the change is a write of its own";
    // Must come before Flush, which waits for queued writes and would hang behind the stalled job.
    diskFree.set_value();
    EXPECT_TRUE(Preferences::Store().Flush());
    std::ifstream in(File());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 6 was the last value set, so the later write must be the one that ends up in the file.
    EXPECT_NE(text.find("6"), std::string::npos) << text;
    EXPECT_FALSE(Preferences::Store().dirty());
}

// The three types don't convert into one another: reading a key as another type gives the caller's
// default, exactly as if the key were missing.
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
    // Each row names one key and what the three getters should return; just the getter of the
    // key's own type sees the stored value.
    const Case cases[] = {
        {"i", 7, -1.f, "none"},
        {"f", -9, 0.5f, "none"},
        {"s", -9, -1.f, "text"},
        {"missing", -9, -1.f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The default is picked so that it can't hide a mistake. For "i" it is 0 while 7 is
        // expected, so 7 must come from the store; for "f" it is -9 and -9 is expected, so the
        // default must come through.
        EXPECT_EQ(Preferences::GetInt(c.key, c.asInt == 7 ? 0 : -9), c.asInt);
        EXPECT_EQ(Preferences::GetFloat(c.key, c.asFloat == 0.5f ? 0.f : -1.f), c.asFloat);
        EXPECT_EQ(Preferences::GetString(c.key, c.asString == "text" ? "" : "none"), c.asString);
    }
    EXPECT_TRUE(Preferences::HasKey("f"));
    EXPECT_FALSE(Preferences::HasKey("missing"));
    Preferences::SetString("i", "now text"); // a set replaces the type
    // The old 7 is gone with its type: the int getter now finds a string and returns the default.
    EXPECT_EQ(Preferences::GetInt("i", -1), -1);
}

TEST_F(TwoRuns, DeleteAllAndDeleteKeyLastIntoTheNextRun) {
    {
        auto w = Run();
        Preferences::SetInt("keep", 1);
        Preferences::SetInt("drop", 2);
        // Gets "drop" into the file first, so the next run shows that the deletion was written
        // too, not merely that the key was never saved.
        w->Step(1);
        Preferences::DeleteKey("drop");
        w->Step(1);
    }
    {
        auto w = Run();
        EXPECT_TRUE(Preferences::HasKey("keep"));
        EXPECT_FALSE(Preferences::HasKey("drop"));
        Preferences::DeleteAll();
        // Deletion takes effect at once in memory; the step after it brings it to the file.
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
    // Keeps the exact bytes of the good file, so that the comparison after the failed write
    // catches any change, not just a lost key.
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
        // Queues the frame-end write, which uses up the first simulated crash; the second is left
        // for the write made when this World ends.
        w->Step(1);
        EXPECT_FALSE(Preferences::Store().Flush()) << "the frame-end write, off the frame, failed";
        EXPECT_TRUE(w->Logged("Preferences not saved", platform::LogLevel::Error));
        std::ifstream in(File());
        // New content goes to a temporary file first, so a write that dies before its rename
        // leaves the real file byte for byte as it was.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    }
    // Neither write got to its rename: two temporaries are left, and only theirs look like ours.
    int leftovers = 0;
    // Searching from position 0 makes this a test for the prefix; each match adds 1.
    for (const auto& e : fs::directory_iterator(dir))
        leftovers += e.path().filename().string().rfind("preferences.json.tmp-", 0) == 0;
    EXPECT_EQ(leftovers, 2);
    // Two decoys for the clean-up at the next start: one shares the prefix of the store's
    // temporaries, the other belongs to another file. Neither may be removed.
    std::ofstream(dir + "/preferences.json.tmp-keep") << "not a temporary of ours";
    std::ofstream(dir + "/other.json.tmp-abcdef") << "another file's";
    auto w = Run();
    // The value from before the crash: 2 reached only the temporaries, which are removed and not
    // recovered.
    EXPECT_EQ(Preferences::GetInt("GUIDeaths", 0), 1);
    EXPECT_TRUE(w->Logs().empty()) << "the old file is whole: nothing to complain about";
    EXPECT_EQ(w->Events("prefs.leftoverRemoved").size(), 2u);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    // Comparing the whole set catches both a temporary left behind and a file wrongly deleted.
    EXPECT_EQ(names, (std::set<std::string>{"preferences.json", "preferences.json.tmp-keep",
                                            "other.json.tmp-abcdef"}));
}

// Damage to the file as a whole loses all its values, unlike a single bad entry. The text is kept
// under a new name, and the run may save normally from then on.
TEST_F(TwoRuns, ACorruptFileIsMovedAsideAndTheGameStartsEmpty) {
    // Each text fails at another stage: parsing, the format number, the shape of `values`, and the
    // range of a number, as the largest double is about 1.8e308.
    const std::string bad[] = {
        "{\"format\": 1, \"values\": {\"a\": {\"int\": 1}",         // cut off
        "{\"format\": 9, \"values\": {\"a\": {\"int\": 1}}}",       // unknown format
        "{\"format\": 1, \"values\": [1]}",                         // no values object
        "{\"format\": 1, \"values\": {\"a\": {\"float\": 1e400}}}", // beyond a double
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        // Written while no World exists, because the store reads the file when a run starts.
        std::ofstream(File()) << text;
        {
            auto w = Run();
            EXPECT_TRUE(w->Logged("Preferences unreadable", platform::LogLevel::Error));
            EXPECT_TRUE(w->Logged(File()));
            // One problem for the whole file; its text must name where the player's data went.
            ASSERT_EQ(Preferences::Store().loadProblems().size(), 1u);
            EXPECT_NE(Preferences::Store().loadProblems()[0].find("moved aside to " + File() + ".corrupt"),
                      std::string::npos);
            EXPECT_FALSE(Preferences::HasKey("a"));
            std::ifstream aside(File() + ".corrupt");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text);
            // Creates a fresh file in place of the one moved aside; the second run must read it
            // without any complaint.
            Preferences::SetInt("b", 3);
        }
        auto w = Run();
        EXPECT_EQ(Preferences::GetInt("b", 0), 3);
        EXPECT_TRUE(w->Logs().empty());
        // Both files go, so that the next text starts from an empty directory.
        fs::remove(File() + ".corrupt");
        fs::remove(File());
    }
}

// A file the store can't read, or a corrupt one it can't move aside, may be the player's only copy: the run
// starts empty and never writes over it.
TEST_F(TwoRuns, AFileThatCanNotBeReadOrKeptAsideIsNeverReplaced) {
    // The closing brace of the outer object is missing, so the text can't be parsed.
    const std::string corrupt = "{\"format\": 1, \"values\": {\"a\": {\"int\": 1}";
    const struct {
        const char* what;
        bool directory; // else a corrupt file whose move aside fails
    } cases[] = {{"a directory where the file belongs", true}, {"a corrupt file on a read-only disk", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.directory) {
            // The path exists but can't be read as a file, so this takes the unreadable route and
            // not the one for corrupt text. The file inside shows later whether the directory was
            // left alone.
            fs::create_directory(File());
            std::ofstream(File() + "/inside") << "kept";
        } else {
            std::ofstream(File()) << corrupt;
            // One failure is enough, as the load tries to move the file aside a single time.
            platform::AtomicFile::SimulateMoveAsideFailure(1);
        }
        {
            auto w = Run();
            ASSERT_EQ(Preferences::Store().loadProblems().size(), 1u);
            // The report must say that the file stayed in place, in contrast to the "moved aside"
            // wording of the ordinary corrupt case.
            EXPECT_NE(Preferences::Store().loadProblems()[0].find("left as it is"), std::string::npos);
            EXPECT_TRUE(w->Logged(File(), platform::LogLevel::Error));
            Preferences::SetInt("b", 3);
            w->Step(2);
            // With a change waiting, an explicit save has to fail and log an error, not quietly
            // replace the file.
            EXPECT_FALSE(Preferences::Save());
            EXPECT_TRUE(w->Logged("Preferences not saved", platform::LogLevel::Error));
        }
        // Checked after the World has ended, so the write at stop is covered as well as the
        // frame-end write and the explicit save.
        EXPECT_FALSE(fs::exists(File() + ".corrupt"));
        if (c.directory) {
            std::ifstream inside(File() + "/inside");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(inside), {}), "kept");
        } else {
            std::ifstream kept(File());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), corrupt);
        }
        // Handles both cases, the directory with its content and the plain file.
        fs::remove_all(File());
    }
}

// One bad entry costs that key alone. The good values load, the original text is kept beside the
// file, and the problem is a warning, not an error.
TEST_F(TwoRuns, ABadEntryLosesOnlyItselfAndIsReportedWithItsKey) {
    // The range cases sit just past a limit: 3000000000 is above 2147483647, the largest 32-bit
    // int, and 1e39 is above the largest float, about 3.4e38, though it fits a double.
    const struct {
        const char* what;
        const char* entry;
    } cases[] = {
        {"wrong type", R"({"int": "one"})"},
        {"null", R"({"float": null})"},
        {"unknown kind", R"({"bool": 1})"},
        {"int with a fraction", R"({"int": 1.5})"},
        {"int beyond 32 bits", R"({"int": 3000000000})"},
        {"float beyond a float", R"({"float": 1e39})"},
        {"two kinds", R"({"int": 1, "float": 2})"},
        {"not an object", R"(7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bad entry stands between good ones, so loading has to carry on after it and not
        // merely keep what came before.
        const std::string text = std::string(R"({"format": 1, "values": {"a": {"int": 4}, "broken": )") +
                                 c.entry + R"(, "f": {"float": 0.5}, "s": {"string": "x"}}})";
        std::ofstream(File()) << text;
        {
            auto w = Run();
            EXPECT_EQ(Preferences::GetInt("a", 0), 4);
            EXPECT_EQ(Preferences::GetFloat("f", 0.f), 0.5f);
            EXPECT_EQ(Preferences::GetString("s", ""), "x");
            EXPECT_FALSE(Preferences::HasKey("broken"));
            // The message gives the file and the path to the entry inside it, so a reader can find
            // the broken key.
            EXPECT_TRUE(w->Logged(File() + ": values.broken:", platform::LogLevel::Warning));
            EXPECT_FALSE(w->Logged("Preferences unreadable"));
            ASSERT_EQ(Preferences::Store().loadProblems().size(), 1u);
            // The original is kept although most values loaded, because the next write leaves the
            // bad entry out of the main file.
            EXPECT_NE(Preferences::Store().loadProblems()[0].find("kept at " + File() + ".corrupt"),
                      std::string::npos);
            std::ifstream aside(File() + ".corrupt");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text) << "the original bytes";
            // No preference was set in this run, yet the file must be rewritten without the bad
            // entry for the next run to start with no warning.
            w->Step(1);
        }
        // The store was written without the bad entry: the next run is clean.
        auto w = Run();
        EXPECT_EQ(Preferences::GetInt("a", 0), 4);
        EXPECT_EQ(Preferences::GetString("s", ""), "x");
        EXPECT_TRUE(w->Logs().empty());
        EXPECT_TRUE(Preferences::Store().loadProblems().empty());
        fs::remove(File() + ".corrupt");
        fs::remove(File());
    }
}

// JSON numbers can't express NaN or infinity, so such a value has to be stopped when it is set,
// before it can reach the file.
TEST_F(TwoRuns, ANonFiniteFloatIsRefusedAndTheKeyKeepsItsValue) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    {
        auto w = Run();
        Preferences::SetFloat("x", 2.5f);
        Preferences::SetInt("coinsSaved", 9);
        for (float v : bad) {
            // Tries each bad value on a key that has a value and on one that has none: the first
            // must keep 2.5, the second must not come into being.
            Preferences::SetFloat("x", v);
            Preferences::SetFloat("fresh", v);
        }
        EXPECT_EQ(Preferences::GetFloat("x", 0.f), 2.5f);
        EXPECT_FALSE(Preferences::HasKey("fresh"));
        EXPECT_TRUE(w->Logged("\"x\" refused the non-finite value NaN", platform::LogLevel::Warning));
        EXPECT_TRUE(
            w->Logged("\"fresh\" refused the non-finite value -infinity", platform::LogLevel::Warning));
        // Eight sets were made: the two good ones are traced, the six refused ones are not.
        EXPECT_EQ(w->Events("prefs.set").size(), 2u) << "a refused value is no write";
        w->Step(1);
    }
    // The reload shows that the refused values did no harm to the file or to the other key.
    auto w = Run();
    EXPECT_EQ(Preferences::GetFloat("x", 0.f), 2.5f);
    EXPECT_EQ(Preferences::GetInt("coinsSaved", 0), 9);
    EXPECT_TRUE(w->Logs().empty());
}

TEST(KeyFileName, NamesNeverLeaveTheirDirectory) {
    // Covers parent and absolute paths, a separator, the two special directory names, the empty
    // key, a plain one and one with non-ASCII bytes.
    const char* keys[] = {"../x", "/etc/passwd", "a/b", ".", "..", "", "QDR_SavedGame", "caf\xc3\xa9"};
    std::set<std::string> seen;
    for (const char* k : keys) {
        std::string n = platform::KeyFileName(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(n.find('/'), std::string::npos);
        EXPECT_NE(n, ".");
        EXPECT_NE(n, "..");
        EXPECT_FALSE(n.empty());
        // insert reports false for a name already in the set, so this fails as soon as two of the
        // keys share a file name.
        EXPECT_TRUE(seen.insert(n).second) << "distinct keys give distinct names";
    }
    EXPECT_EQ(platform::KeyFileName("QDR_SavedGame"), "k_QDR_SavedGame");
    // The two keys differ only in their last character, the 400th, while names are limited to 150.
    // Simply cutting them would give the same name twice, so the name has to depend on the whole
    // key.
    std::string longA(400, 'a'), longB = std::string(399, 'a') + "b";
    EXPECT_LE(platform::KeyFileName(longA).size(), 150u);
    EXPECT_NE(platform::KeyFileName(longA), platform::KeyFileName(longB));
}

} // namespace
