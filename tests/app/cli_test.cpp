// The `corvel` program: argument errors, run output and its determinism, check, input scripts, what
// play prints, and the memory of a long run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SourceDir.h"
#include "app/Cli.h"
#include "platform/Prelude.h"
#include "platform/core/Trace.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/BackgroundWriter.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/TempDir.h"

namespace {

struct Result {
    int code;
    std::string out, err;
};

// Calls the program's entry point inside the test process, so the components registered below can
// be used in scenes and the engine's static records can be inspected after it returns.
Result Corvel(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = corvel::Main(args, out, err);
    return {code, out.str(), err.str()};
}

// A final newline adds no empty entry, so the size is the number of printed lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The files the tests write, in a directory of this test process's own.
const platform::testing::TempDir& Scratch() {
    // Made on first use and kept until the process ends, so a path handed out by one test stays
    // valid.
    static const platform::testing::TempDir dir("corvel-cli");
    return dir;
}

std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::string path = Scratch() / name;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is returned. Writing the same name again replaces the file.
    std::ofstream(path) << text;
    return path;
}

const std::string kDemo = std::string(CORVEL_SOURCE_DIR) + "/data/scenes/demo.json";

// Counts the frames in which flag was set by the time OnUpdate ran, which makes the moment of a
// scripted write visible.
class Counter : public Behaviour {
public:
    int count = 0;
    bool flag = false;
    void OnUpdate() override {
        if (flag) ++count;
    }
};
// Registration lets a scene name the type and lets scripts and watches reach its fields, as in
// "A.Counter.count".
PLATFORM_REGISTER(Counter, platform::Behaviour, FIELDS(count, flag))

// A log line every frame.
class Chatter : public Behaviour {
public:
    void OnUpdate() override { Debug::Info("tick " + std::to_string(Time::frameCount())); }
};
PLATFORM_REGISTER(Chatter, platform::Behaviour, )

// `count` warnings when it is made.
class Warner : public Behaviour {
public:
    int count = 0;
    // Reads count during creation, so the scene's value has to be in the field before this
    // callback runs.
    void OnCreated() override {
        for (int i = 0; i < count; ++i)
            Debug::Warning("warning " + std::to_string(i));
    }
};
PLATFORM_REGISTER(Warner, platform::Behaviour, FIELDS(count))

// Asks for `fps` frames a second when it is made.
class FrameRateSetter : public Behaviour {
public:
    int fps = 0;
    void OnCreated() override { platform::Screen::SetTargetFrameRate(fps); }
};
PLATFORM_REGISTER(FrameRateSetter, platform::Behaviour, FIELDS(fps))

// Sets a preference every frame; with `pullDirectory` it puts a plain file where the data directory was
// on frame 2, so no write can reach the store's file from then on.
class PreferenceWriter : public Behaviour {
public:
    bool pullDirectory = false;
    // The preference is set before the frame check, so frame 3 sets a new value after the
    // directory has gone and leaves something that cannot be saved.
    void OnUpdate() override {
        platform::Preferences::SetInt("frames", Time::frameCount());
        if (!pullDirectory || Time::frameCount() != 2) return;
        // A write still under way would make the directory again behind the removal.
        platform::BackgroundWriter::Shared().Flush();
        const std::string dir = platform::Engine::Current().userDataDir();
        std::filesystem::remove_all(dir);
        std::ofstream(dir) << "not a directory";
    }
};
PLATFORM_REGISTER(PreferenceWriter, platform::Behaviour, FIELDS(pullDirectory))

std::string TempDir(const std::string& name) {
    // The path depends on the name alone, so anything an earlier run left there is removed first.
    auto path = std::filesystem::temp_directory_path() / ("corvel-cli-" + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

// Two runs with the same arguments have to agree in their whole output, event lines included, not
// just in the watched values.
TEST(Cli, RunPrintsOneLinePerFrameAndTheSameOutputTwice) {
    auto a = Corvel({"run", kDemo, "--frames", "90", "--watch", "Player.transform.position", "--watch",
                     "Player.gameObject.tag"});
    ASSERT_EQ(a.code, 0) << a.err;
    std::vector<std::string> frames;
    for (auto& l : Lines(a.out)) {
        // Each printed line has to be JSON by itself; one that is not makes the parse throw and
        // fails the test.
        auto j = platform::Json::parse(l);
        // Event lines carry no "watch" key, so only frame lines are counted.
        if (j.contains("watch")) frames.push_back(l);
    }
    ASSERT_EQ(frames.size(), 90u);
    auto first = platform::Json::parse(frames.front());
    EXPECT_EQ(first["frame"], 1);
    EXPECT_EQ(first["watch"]["Player.gameObject.tag"], "Player");
    EXPECT_TRUE(first["watch"]["Player.transform.position"].is_array());
    EXPECT_EQ(platform::Json::parse(frames.back())["frame"], 90);
    auto b = Corvel({"run", kDemo, "--frames", "90", "--watch", "Player.transform.position", "--watch",
                     "Player.gameObject.tag"});
    EXPECT_EQ(a.out, b.out);
}

// A fault in the command line itself ends with 2. One that shows only when a file, the scene or
// the data directory is used ends with 1, which is why a watch on an unknown object belongs to the
// second kind.
TEST(Cli, ArgumentAndInputErrorsAreReportedWithTheirPlace) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string expected;
    };
    // Entries are counted from 0 and frames from 1, so the second entry is reported as "entry 1"
    // for its frame 0.
    std::string badScript = WriteTemp("bad.json", R"([{"frame": 1, "set": "A.Counter.flag", "value": true},
                                                     {"frame": 0, "set": "A.Counter.flag", "value": true}])");
    // "jump" is no known action, so the entry has a frame but nothing to do.
    std::string noAction = WriteTemp("noaction.json", R"([{"frame": 2, "jump": true}])");
    std::string badScene =
        WriteTemp("scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    // 1e400 is beyond the range of a double, whose largest value is about 1.8e308. The number
    // starts at the 41st character of the text, which is the column the report has to give.
    std::string hugeScene =
        WriteTemp("huge.json", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
    // 1e300 fits a double but not the int field, so the fault appears only when the value meets
    // the component, and the report names the field instead of a line and column.
    std::string wideScene = WriteTemp(
        "wide.json", R"({"objects": [{"name": "A", "components": [{"type": "Counter", "count": 1e300}]}]})");
    // 4294967297 is 2^32 + 1: cut down to 32 bits it would become frame 1 and pass unnoticed.
    std::string farScript = WriteTemp("far.json", R"([{"frame": 4294967297, "key": "space", "down": true}])");
    std::string hugeScript =
        WriteTemp("hugeinput.json", R"([{"frame": 1, "axis": "Horizontal", "value": 1e400}])");
    std::string aFile = WriteTemp("not-a-dir", "x"); // no directory can be made there or below it
    const Case cases[] = {
        {{}, 2, "no command"},
        {{"fly"}, 2, "unknown command"},
        {{"run", kDemo}, 2, "run needs --frames"},
        {{"run", kDemo, "--frames", "x"}, 2, "--frames needs a number"},
        {{"run", kDemo, "--frames", "3", "--dt", "0"}, 2, "--dt must be above 0"},
        {{"run", kDemo, "--frames", "3", "--input", badScript},
         1,
         "entry 1: \"frame\" must be a whole number from 1"},
        {{"run", kDemo, "--frames", "3", "--input", noAction}, 1, "entry 0: no action"},
        {{"run", kDemo, "--frames", "3", "--watch", "Nobody.transform.position"}, 1, "no object \"Nobody\""},
        {{"run", kDemo, "--frames", "3", "--watch", "Player.Counter.count"}, 1, "has no Counter"},
        {{"run", "/nonexistent/scene.json", "--frames", "1"}, 1, "can't open the file"},
        {{"check", badScene}, 1, "A: components[0].type: unknown component type \"Nope\""},
        {{"check", hugeScene},
         1,
         "huge.json: line 1, column 41: objects[0].position[0]: number out of range: 1e400"},
        {{"run", hugeScene, "--frames", "1"}, 1, "objects[0].position[0]: number out of range: 1e400"},
        {{"check", wideScene}, 1, "A: Counter.count: whole number out of range"},
        {{"run", kDemo, "--frames", "1", "--input", farScript},
         1,
         "entry 0: \"frame\" must be a whole number"},
        {{"run", kDemo, "--frames", "1", "--input", hugeScript}, 1, "[0].value: number out of range: 1e400"},
        {{"run", kDemo, "--frames", "3", "--screenshot", "4:shot.png"},
         2,
         "4:shot.png: frame 4 is beyond --frames 3"},
        {{"play", kDemo, "--frames", "3", "--screenshot", "9:shot.png"}, 2, "frame 9 is beyond --frames 3"},
        {{"run", kDemo, "--frames", "1", "--data-dir", aFile}, 1, "can't use the data directory " + aFile},
        {{"run", kDemo, "--frames", "1", "--data-dir", aFile + "/saves"}, 1, "can't use the data directory"},
        {{"play", kDemo, "--frames", "1", "--data-dir", aFile + "/saves"}, 1, "can't use the data directory"},
    };
    // The cases expect a fragment of the message, so the wording around it may change as long as
    // the place and the reason stay.
    for (const auto& c : cases) {
        auto r = Corvel(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
}

// The flag is written for frame 3, so the counts after frames 2, 3 and 4 are 0, 1 and 2. If the
// write landed after the callbacks, frame 3 would still show 0.
TEST(Cli, AScriptedFieldWriteLandsBeforeThatFramesCallbacks) {
    std::string scene =
        WriteTemp("counter.json", R"({"objects": [{"name": "A", "components": [{"type": "Counter"}]}]})");
    std::string script = WriteTemp("set.json", R"([{"frame": 3, "set": "A.Counter.flag", "value": true}])");
    auto r = Corvel({"run", scene, "--frames", "4", "--input", script, "--watch", "A.Counter.count"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    // Index 1 holds frame 2, the last one before the write.
    EXPECT_EQ(platform::Json::parse(lines[1])["watch"]["A.Counter.count"], 0);
    EXPECT_EQ(platform::Json::parse(lines[2])["watch"]["A.Counter.count"], 1);
    EXPECT_EQ(platform::Json::parse(lines[3])["watch"]["A.Counter.count"], 2);
}

TEST(Cli, CheckAcceptsTheDemoAndHelpDescribesEveryCommand) {
    auto c = Corvel({"check", kDemo});
    EXPECT_EQ(c.code, 0) << c.err;
    EXPECT_NE(c.out.find("ok"), std::string::npos);
    auto h = Corvel({"--help"});
    EXPECT_EQ(h.code, 0);
    // These words stand for the three commands and for options a user has to find; the failing one
    // is printed.
    for (const char* word : {"corvel play", "corvel run", "corvel check", "--watch", "--input", "--data-dir"})
        EXPECT_NE(h.out.find(word), std::string::npos) << word;
}

TEST(Cli, EventLinesGoToTheTraceFileWhenOneIsGiven) {
    std::string scene =
        WriteTemp("logger.json", R"({"objects": [{"name": "A", "components": [{"type": "Counter"}]}]})");
    // Text written to a whole-number field logs an error on frame 2 but does not end the run,
    // which gives a predictable event.
    std::string script =
        WriteTemp("badset.json", R"([{"frame": 2, "set": "A.Counter.count", "value": "x"}])");
    std::string trace = Scratch() / "trace.jsonl";
    auto r = Corvel({"run", scene, "--frames", "2", "--input", script, "--trace", trace});
    ASSERT_EQ(r.code, 0) << r.err;
    // One line for each of the two frames: the error event must not show up here as well.
    EXPECT_EQ(Lines(r.out).size(), 2u);
    std::ifstream in(trace);
    std::string line;
    // The first line of the trace already has to be the error, so nothing may be logged ahead of
    // it in this scene.
    ASSERT_TRUE(std::getline(in, line));
    auto ev = platform::Json::parse(line);
    EXPECT_EQ(ev["frame"], 2);
    EXPECT_EQ(ev["event"], "log");
    EXPECT_EQ(ev["level"], "error");
}

// /dev/full takes the open and refuses every write, as a full disk does.
TEST(Cli, ARunWhoseOutputOrTraceCanNotBeWrittenFails) {
    std::string scene =
        WriteTemp("logger2.json", R"({"objects": [{"name": "A", "components": [{"type": "Counter"}]}]})");
    // The failed write on frame 2 makes sure there is an event to put into the trace.
    std::string script =
        WriteTemp("badset2.json", R"([{"frame": 2, "set": "A.Counter.count", "value": "x"}])");
    auto traced = Corvel({"run", scene, "--frames", "3", "--input", script, "--trace", "/dev/full"});
    EXPECT_EQ(traced.code, 1);
    EXPECT_NE(traced.err.find("can't write /dev/full"), std::string::npos) << traced.err;

    std::ostringstream err;
    std::ostream lost(nullptr); // every write to it fails
    // Called directly, since the helper supplies a working output stream of its own.
    EXPECT_EQ(corvel::Main({"run", scene, "--frames", "3"}, lost, err), 1);
    EXPECT_NE(err.str().find("can't write the output"), std::string::npos) << err.str();
}

// The exit code has to tell whether the preferences reached the disk. The first case is the
// control, the second loses the directory on frame 2 of 3, and the third has a directory where the
// file belongs.
TEST(Cli, ARunWhosePreferencesCanNotBeSavedFailsNamingTheFile) {
    const struct {
        const char* what;
        bool pullDirectory;
        bool storeIsADirectory;
        int code;
    } cases[] = {
        {"saved", false, false, 0},
        {"the data directory gone during the run", true, false, 1},
        {"a store that can't be read is never written over", false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, because the second one destroys its data directory and
        // the third one blocks the file's path.
        const platform::testing::TempDir dir("corvel-cli-unsaved");
        const std::string data = dir / "data";
        std::filesystem::create_directories(data);
        const std::string prefs = data + "/preferences.json";
        // A directory at the file's path can be neither read nor replaced as a file.
        if (c.storeIsADirectory) std::filesystem::create_directories(prefs);
        std::string scene = WriteTemp("prefwriter.json",
                                      std::string(R"({"objects": [{"name": "A", "components": [{"type": )") +
                                          R"("PreferenceWriter", "pullDirectory": )" +
                                          (c.pullDirectory ? "true" : "false") + "}]}]}");
        auto r = Corvel({"run", scene, "--frames", "3", "--data-dir", data});
        EXPECT_EQ(r.code, c.code) << r.err;
        const std::string report = "can't save the preferences to " + prefs;
        // Checks both directions at once: the report has to be there when the run fails and absent
        // when it succeeds.
        EXPECT_EQ(r.err.find(report) != std::string::npos, c.code != 0) << r.err;
        if (c.code == 0) {
            std::ifstream in(prefs);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_NE(text.str().find("\"frames\""), std::string::npos) << text.str();
        }
    }
}

// Damage must not stop the game: the run still ends with 0, the old file survives under a
// ".corrupt" name, and the user is told where.
TEST(Cli, ADamagedPreferenceFileIsReportedOnStandardErrorAndInTheTrace) {
    setenv("SDL_VIDEODRIVER", "dummy", 1); // play opens its window on a virtual display
    // The first text breaks off and is no JSON at all, so the whole file is moved aside. The
    // second is valid JSON with one bad value, "b", so the message points at that entry and speaks
    // of a kept original.
    const struct {
        const char* what;
        const char* text;
        const char* fault;
        const char* kept;
    } cases[] = {
        {"unreadable", R"({"format": 1, "values": {)", "Preferences unreadable", "moved aside to "},
        {"one bad entry", R"({"format": 1, "values": {"a": {"int": 1}, "b": {"float": null}}})",
         "preferences.json: values.b: expected", "the original was kept at "},
    };
    // Both commands are tried, since each has to pass on the report.
    for (const char* command : {"run", "play"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(command) + " " + c.what);
            // The kept copy of one case would satisfy the next, so they don't share a directory.
            const platform::testing::TempDir dir("corvel-cli-prefs");
            const std::string prefs = dir / "preferences.json";
            std::ofstream(prefs) << c.text;
            const std::string trace = dir / "trace.jsonl";
            auto r = Corvel({command, kDemo, "--frames", "2", "--data-dir", dir.path(), "--trace", trace});
            ASSERT_EQ(r.code, 0) << r.err;
            const std::string aside = prefs + ".corrupt";
            EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(std::string(c.kept) + aside), std::string::npos) << r.err;
            EXPECT_TRUE(std::filesystem::exists(aside));
            bool logged = false;
            std::ifstream in(trace);
            for (std::string line; std::getline(in, line);) {
                auto ev = platform::Json::parse(line);
                // Reason and new path have to stand in one message; two separate messages that
                // hold one each do not count.
                if (ev["event"] == "log" &&
                    ev["message"].get<std::string>().find(c.fault) != std::string::npos &&
                    ev["message"].get<std::string>().find(aside) != std::string::npos)
                    logged = true;
            }
            EXPECT_TRUE(logged);
        }
}

} // namespace

namespace {

// The scene logs a line every frame, so an event that leaks to the terminal shows up in any of the
// cases. Only --watch may add frame lines, one for each of the 3 frames.
TEST(Cli, PlayPrintsFrameLinesOnlyForWatchAndEventLinesOnlyIntoATraceFile) {
    setenv("SDL_VIDEODRIVER", "dummy", 1); // a window without a display when the viewer is built
    std::string scene = WriteTemp("play-chatter.json", R"({"objects": [{"name": "A", "components": [
        {"type": "Chatter"}, {"type": "Counter", "flag": true}]}]})");
    std::string data = TempDir("play-data");
    // In this process's own directory: another test run at the same time must not share the file.
    std::string trace = Scratch() / "play-trace.jsonl";
    struct Case {
        std::vector<std::string> extra;
        size_t frameLines;
        bool traceFile;
    };
    const Case cases[] = {
        {{}, 0, false},
        {{"--watch", "A.Counter.count"}, 3, false},
        {{"--trace", trace}, 0, true},
    };
    for (const auto& c : cases) {
        // Removes the file so that ticks counted below come from this case alone.
        std::filesystem::remove(trace);
        std::vector<std::string> args = {"play", scene, "--frames", "3", "--data-dir", data};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        auto r = Corvel(args);
        ASSERT_EQ(r.code, 0) << r.err;
        size_t frames = 0;
        for (auto& l : Lines(r.out)) {
            auto j = platform::Json::parse(l);
            EXPECT_TRUE(j.contains("watch")) << "an event line on the terminal: " << l;
            ++frames;
        }
        EXPECT_EQ(frames, c.frameLines);
        size_t ticks = 0;
        // Without --trace the file does not exist, so the stream fails to open, the loop reads
        // nothing and the count stays 0.
        std::ifstream in(trace);
        for (std::string l; std::getline(in, l);)
            if (platform::Json::parse(l).value("message", "").rfind("tick", 0) == 0) ++ticks;
        EXPECT_EQ(ticks, c.traceFile ? 3u : 0u);
    }
    // run keeps printing everything.
    auto r = Corvel({"run", scene, "--frames", "3"});
    // Three frames with one log event and one frame line each make 6, even without --watch.
    EXPECT_EQ(Lines(r.out).size(), 6u);
}

// Output and memory are checked apart: the printed lines must be complete, while the records kept
// in the process must stay within the window.
TEST(Cli, ALongRunWritesEveryEventAndKeepsOnlyTheLatest) {
    std::string scene = WriteTemp("long-chatter.json",
                                  R"({"objects": [{"name": "A", "components": [{"type": "Chatter"}]}]})");
    // Three times the window, so at least two thirds of the events have to be dropped from memory
    // by the end.
    const int frames = static_cast<int>(3 * platform::Trace::kWindow);
    auto r = Corvel({"run", scene, "--frames", std::to_string(frames)});
    ASSERT_EQ(r.code, 0) << r.err;
    size_t ticks = 0;
    for (auto& l : Lines(r.out))
        if (platform::Json::parse(l).value("message", "").rfind("tick", 0) == 0) ++ticks;
    EXPECT_EQ(ticks, static_cast<size_t>(frames));
    // The records are read after the program has returned, so they still describe the run above.
    EXPECT_LE(platform::Trace::Events().size(), platform::Trace::kWindow);
    EXPECT_LE(platform::Debug::Captured().size(), platform::Trace::kWindow);
    // A record that kept the oldest events instead would pass the size checks but end on an
    // earlier tick.
    EXPECT_EQ(platform::Trace::Events().back().data["message"], "tick " + std::to_string(frames));
}

// The total must not come from the bounded record of events: a count taken there could not exceed
// the window and would fall short by 500.
TEST(Cli, CheckCountsEveryWarningHoweverMany) {
    const int n = static_cast<int>(platform::Trace::kWindow) + 500;
    std::string scene =
        WriteTemp("warner.json", R"({"objects": [{"name": "A", "components": [{"type": "Warner", "count": )" +
                                     std::to_string(n) + "}]}]}");
    auto r = Corvel({"check", scene});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(std::to_string(n) + " warnings"), std::string::npos) << r.out;
    // The warnings themselves are printed in full too, one line each.
    EXPECT_EQ(Lines(r.err).size(), static_cast<size_t>(n));
}

} // namespace

namespace {

// Frame times are real here, so the run's length shows which rate was in force. Twelve frames
// should take at least 0.4 s by default, 1.2 s at 10 a second and 0.2 s at 60.
TEST(Cli, PlayWithoutADisplayRunsAtTheFrameRateTheGameSets) {
    // No video driver by this name: play says so and runs headless in real time.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, because the pointer from getenv may no longer hold once setenv changes the
    // variable.
    const std::string before = driver ? driver : "";
    setenv("SDL_VIDEODRIVER", "corvel-no-such-driver", 1);
    const std::string data = TempDir("play-rate-data");
    const int frames = 12;
    // Each real-time frame lasts at least its period, and a trivial scene's frames take far less than one
    // period at 30 frames a second.
    const struct {
        int fps;
        double atLeast, below;
    } cases[] = {
        {0, frames / 30.0, 1e9}, // unset: 30 a second
        {10, frames / 10.0, 1e9},
        {60, frames / 60.0, frames / 30.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("fps " + std::to_string(c.fps));
        std::string scene = WriteTemp("rate.json", R"({"objects": [{"name": "A", "components": [
            {"type": "FrameRateSetter", "fps": )" + std::to_string(c.fps) +
                                                       "}]}]}");
        // The watch is there to make play print frame lines, which carry the time read below.
        auto r = Corvel({"play", scene, "--frames", std::to_string(frames), "--data-dir", data, "--watch",
                         "A.FrameRateSetter.fps"});
        ASSERT_EQ(r.code, 0) << r.err;
        // Makes sure the run really took the path without a display; otherwise the timing would
        // say nothing about it.
        EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
        auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), static_cast<size_t>(frames));
        const double time = platform::Json::parse(lines.back())["time"].get<double>();
        // The small allowance covers rounding in the summed frame times.
        EXPECT_GE(time, c.atLeast - 1e-6);
        EXPECT_LT(time, c.below);
    }
    // Later tests in this process must find the variable as it was, and a variable that was unset
    // is not the same as an empty one.
    if (driver)
        setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

} // namespace
