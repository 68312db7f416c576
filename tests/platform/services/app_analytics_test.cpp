// Analytics events, and application control: quit, URL opening, background notices, platform kind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>

#include "platform/Prelude.h"
#include "platform/runtime/InputScript.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/BackgroundWriter.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

using platform::Analytics;
using platform::Application;
using platform::testing::World;
using platform::testing::WorldOptions;
namespace fs = std::filesystem;

namespace {

// A missing file gives an empty list. A last line without a newline is still returned, so the
// count includes a line that was cut short.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The directory is made outside both blocks, so the second World starts with the user data the
// first one left.
TEST(Analytics, EventsKeepTheirValueTypesAndAppendAcrossRuns) {
    const platform::testing::TempDir dir("corvel-an");
    WorldOptions o;
    o.userDataDir = dir.path();
    {
        World w(o);
        EXPECT_EQ(
            Analytics::CustomEvent("GameOver", {{"cause", std::string("fall")}, {"deaths", 3}, {"x", 1.5f}}),
            Analytics::Result::Ok);
        // The trace has the event at once, with no flush, unlike the file.
        auto ev = w.Events("analytics");
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].data["name"], "GameOver");
        // Each value must keep its own JSON type: 3 stays an integer and does not become 3.0.
        EXPECT_TRUE(ev[0].data["values"]["deaths"].is_number_integer());
        EXPECT_TRUE(ev[0].data["values"]["x"].is_number_float());
        EXPECT_TRUE(ev[0].data["values"]["cause"].is_string());
        // Refused and not written either: the second run finds two lines in the file, GameOver and
        // Checkpoint.
        EXPECT_EQ(Analytics::CustomEvent("", {}), Analytics::Result::InvalidName);
    }
    {
        World w(o);
        Analytics::CustomEvent("Checkpoint", {{"index", 4}});
        platform::BackgroundWriter::Shared().Flush(); // appended off the frame
        auto lines = Lines(Analytics::FilePath());
        ASSERT_EQ(lines.size(), 2u);
        // The first line comes from the earlier run, which shows that a new engine adds to the
        // file and does not start it afresh.
        EXPECT_EQ(platform::Json::parse(lines[0])["name"], "GameOver");
        EXPECT_EQ(platform::Json::parse(lines[1])["values"]["index"], 4);
    }
}

// Tells an append from a replacement: appending keeps the inode, while renaming a new file over
// the old one changes it. Returns 0 when the file can't be examined, which the caller checks for.
ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(Analytics, ManyEventsAreAppendedInPlaceAndAllReadBack) {
    World w;
    const int n = 3000;
    // The first event is written alone, so that the file exists and its inode can be noted before
    // the other 2999 arrive.
    Analytics::CustomEvent("Event", {{"i", 0}});
    platform::BackgroundWriter::Shared().Flush();
    const ino_t first = Inode(Analytics::FilePath());
    ASSERT_NE(first, 0u);
    for (int i = 1; i < n; ++i) {
        Analytics::CustomEvent("Event", {{"i", i}});
        // Steps at 500, 1000 and so on up to 2500, five frames in all, so events pile up within a
        // frame as well as across frames.
        if (i % 500 == 0) w.Step(1);
    }
    platform::BackgroundWriter::Shared().Flush();
    EXPECT_EQ(Inode(Analytics::FilePath()), first) << "the file is appended to, not replaced";
    auto lines = Lines(Analytics::FilePath());
    ASSERT_EQ(lines.size(), static_cast<size_t>(n));
    // Reads the same file through the parser as well, so that each event's number can be checked
    // against its position.
    auto events = Analytics::ReadFile(Analytics::FilePath());
    ASSERT_EQ(events.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(events[static_cast<size_t>(i)]["values"]["i"], i);
}

TEST(Analytics, LinesACrashToreAreSkippedAndTheNextEventStartsItsOwnLine) {
    struct Case {
        const char* name;
        std::string before; // the file a crash left
        size_t skipped;     // torn lines followed by the new event's
    };
    // A whole record with its newline. The cut one below has neither its closing braces nor a
    // newline, so whatever is appended directly behind it would be spoilt too.
    const std::string good = R"({"name":"A","values":{"n":1}})"
                             "\n";
    const std::string cut = R"({"name":"B","val)";
    // In the first case one record is readable before and two after, with one log line for the
    // torn one. In the second, two become three. The zeros are built with a count because a plain
    // literal would end at the first zero byte.
    const Case cases[] = {
        {"an append cut short", good + cut, 1},
        {"a cut line already followed by one", good + cut + "\n" + good, 1},
        {"a block of zeros after a power cut", good + std::string(8, '\0') + "\n", 1},
        {"nothing", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // mkdtemp writes the chosen name over the X's in place, so this has to be a modifiable
        // string.
        std::string tmpl = (fs::temp_directory_path() / "corvel-an-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        const std::string file = tmpl + "/analytics.jsonl";
        // Written before the World is made, so the engine starts on the file just as a crash would
        // have left it.
        std::ofstream(file, std::ios::binary) << c.before;
        // The baseline is taken before the World exists, so that the log count checked below
        // starts after this read.
        const size_t goodBefore = Analytics::ReadFile(file).size();
        WorldOptions o;
        o.userDataDir = tmpl;
        {
            World w(o);
            EXPECT_EQ(Analytics::CustomEvent("Next", {{"n", 2}}), Analytics::Result::Ok);
            platform::BackgroundWriter::Shared().Flush();
            auto events = Analytics::ReadFile(file);
            ASSERT_EQ(events.size(), goodBefore + 1);
            EXPECT_EQ(events.back()["name"], "Next");
            // The torn line is now a whole line of its own, reported and skipped.
            EXPECT_EQ(w.Logs().size(), c.skipped);
        }
        // Only after the World's block has ended, since an engine can still write while it stops.
        fs::remove_all(tmpl);
    }
}

// Notes each notice with its frame, and whether the preferences file was on disk at that moment,
// which can't be found out afterwards.
class BackgroundProbe : public Behaviour {
public:
    std::vector<std::pair<bool, int>> notices;
    bool prefsOnDiskAtNotice = false;
    void OnBackground(bool bg) override {
        notices.push_back({bg, Time::frameCount()});
        prefsOnDiskAtNotice = fs::exists(platform::Engine::Current().userDataDir() + "/preferences.json");
    }
};
// The last argument is empty because the probe has no fields to set from a scene.
PLATFORM_REGISTER(BackgroundProbe, platform::Behaviour, )

TEST(Application, BackgroundNoticesComeAtTheNextFrameAndSaveThePreferences) {
    World w(R"({"objects": [{"name": "P", "components": [{"type": "BackgroundProbe"}]}]})");
    w.Step(1);
    auto& p = w.Get<BackgroundProbe>("P");
    // Gives the store a changed value, so there is something to save.
    platform::Preferences::SetInt("GUIDeaths", 2);
    auto script = platform::InputScript::Parse(
        platform::Json::parse(R"([{"frame": 2, "background": true}, {"frame": 4, "background": false}])"),
        "in.json");
    for (int f = 2; f <= 5; ++f) {
        // Applied before the step of the same number, so the notice falls in that very frame. In
        // the round for frame 4 one notice has come so far, and the second arrives only in the
        // step.
        script.Apply(f);
        EXPECT_TRUE(p.notices.size() < 2 || f > 4) << "nothing inside the notice itself";
        w.Step(1);
    }
    // Frames 3 and 5 have no entry in the script and must add no notice.
    ASSERT_EQ(p.notices.size(), 2u);
    EXPECT_EQ(p.notices[0], std::make_pair(true, 2));
    EXPECT_EQ(p.notices[1], std::make_pair(false, 4));
    EXPECT_TRUE(p.prefsOnDiskAtNotice) << "saved on going to the background, before the frame's own write";
    EXPECT_FALSE(Application::inBackground());
    // The value must be a JSON boolean. A 1 is refused by Parse, before the script could be
    // applied.
    EXPECT_THROW(
        platform::InputScript::Parse(platform::Json::parse(R"([{"frame": 1, "background": 1}])"), "in.json"),
        platform::LoadError);
}

TEST(Application, OnlyHttpAndHttpsUrlsAreAcceptedAndRunsOnlyRecordThem) {
    World w;
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme is compared without regard to case. Blanks and line breaks are refused wherever
    // they stand, a scheme with nothing behind it is not enough, and a leading dash keeps the text
    // from starting with a scheme.
    const Case cases[] = {
        {"https://example.org/game?id=1&x=2", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a b", false},
        {"https://x\n--help", false},
        {"https://", false},
        {"-https://x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Application::OpenURL(c.url), c.ok);
        // Refused addresses are traced too, so the last event belongs to the current case even
        // though one World serves them all.
        auto ev = w.Events("app.openurl").back();
        EXPECT_EQ(ev.data["url"], c.url);
        EXPECT_EQ(ev.data["accepted"], c.ok);
    }
}

TEST(Application, QuitEndsTheRunAtTheEndOfTheFrame) {
    World w;
    EXPECT_FALSE(w.engine().quitRequested());
    // The flag is raised inside the call, with no frame stepped in between.
    Application::Quit();
    EXPECT_TRUE(w.engine().quitRequested());
    EXPECT_EQ(w.Events("app.quit").size(), 1u);
}

TEST(Application, ThePlatformKindIsASetting) {
    const platform::testing::TempDir root("corvel-app");
    WorldOptions o;
    o.dataRoot = root.path();
    {
        // No project file exists yet in the data root, so this checks the default.
        World w(o);
        EXPECT_EQ(Application::platform(), platform::PlatformKind::Desktop);
    }
    // The setting is read when an engine is made, hence a new World after each change to the file.
    std::ofstream(root / "project.json") << R"({"application": {"platform": "touch"}})";
    {
        World w(o);
        EXPECT_EQ(Application::platform(), platform::PlatformKind::Touch);
    }
    std::ofstream(root / "project.json") << R"({"application": {"platform": "phone"}})";
    // Caught by hand because the message matters too: it must name the key that was wrong.
    try {
        World w(o);
        ADD_FAILURE() << "accepted an unknown platform";
    } catch (const platform::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("application.platform"), std::string::npos) << e.what();
    }
}

} // namespace

namespace {

// Holds the background writer, as a slow disk would, from Hold() until opened (at the latest when it goes).
// An engine's start waits for the writer, so it holds only once the engine is made.
class WriterGate {
public:
    // Opens even when a failed assertion leaves the test early; otherwise the writer would stay
    // blocked and the next flush would never return.
    ~WriterGate() { Open(); }
    void Hold() {
        // The job waits on the future, so work posted after it stays queued until Open. A promise
        // gives out its future only once, so a gate can be held only once.
        platform::BackgroundWriter::Shared().Post([f = opened_.get_future().share()] { f.wait(); });
        held_ = true;
    }
    void Open() {
        // Setting a promise twice throws, and the destructor calls Open again after an explicit
        // one. Hold has to come first, because once open_ is set a later Open releases nothing.
        if (held_ && !open_) opened_.set_value();
        open_ = true;
    }

private:
    std::promise<void> opened_;
    bool held_ = false, open_ = false;
};

// Gives -1 both for a missing file and for a missing key, so the tests store only positive
// numbers.
int StoredInt(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    if (!in) return -1;
    std::vector<std::string> bad;
    auto values =
        platform::PreferenceStore::Parse(std::string(std::istreambuf_iterator<char>(in), {}), file, bad);
    auto it = values.find(key);
    return it == values.end() ? -1 : std::get<int>(it->second);
}

} // namespace

// Preference writes and analytics appends are made off the frame: frames go on while the disk is held,
// and the writes land in the order they were made, a preference write between the events of its frame.
TEST(BackgroundWrites, FramesDoNotWaitForTheDiskAndTheWritesLandInTheirOrder) {
    const platform::testing::TempDir dir("corvel-bg");
    WorldOptions o;
    o.userDataDir = dir.path();
    World w(o);
    const std::string prefs = dir / "preferences.json", events = dir / "analytics.jsonl";
    // Filled by jobs on the writer and read by the test only after the flush. It is declared
    // outside the gate's block because the jobs keep a reference to it.
    std::vector<std::pair<int, size_t>> seen; // what the disk held after each frame's writes
    {
        WriterGate gate;
        gate.Hold();
        for (int i = 1; i <= 4; ++i) {
            platform::Preferences::SetInt("n", i);
            Analytics::CustomEvent("E", {{"i", i}});
            w.Step(1);
            // Queued behind the writes of the frame just stepped and before those of the next, so
            // each job sees the disk as that frame left it.
            platform::BackgroundWriter::Shared().Post(
                [&, prefs, events] { seen.emplace_back(StoredInt(prefs, "n"), Lines(events).size()); });
        }
        EXPECT_FALSE(fs::exists(prefs)) << "a frame waited for its write";
        EXPECT_FALSE(fs::exists(events));
    }
    // Waits for the preferences and reports whether they were written; the flush after it also
    // covers the appends and the observing jobs.
    EXPECT_TRUE(platform::Preferences::Store().Flush());
    platform::BackgroundWriter::Shared().Flush();
    // The pair {2, 2} means that after frame 2 the file held n = 2 and the log two lines. Writes
    // merged into the newest one would show a 4 too early.
    EXPECT_EQ(seen, (std::vector<std::pair<int, size_t>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    auto lines = Lines(events);
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(platform::Json::parse(lines[static_cast<size_t>(i)])["values"]["i"], i + 1);
}

TEST(BackgroundWrites, TheEngineWaitsForTheWritesWhenItStops) {
    const platform::testing::TempDir dir("corvel-bg");
    WorldOptions o;
    o.userDataDir = dir.path();
    WriterGate gate; // outlives the engine
    // Declared outside the block because it still runs while the World is being destroyed. It must
    // be joined before it goes out of scope, or the program is terminated.
    std::thread opener;
    {
        World w(o);
        gate.Hold();
        platform::Preferences::SetInt("n", 7);
        Analytics::CustomEvent("Last", {});
        w.Step(1);
        // Opened only after the engine began to stop, which must wait for it.
        opener = std::thread([&gate] {
            // Gives the World time to leave its block and start stopping while the writer is still
            // held.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            gate.Open();
        });
        platform::Preferences::SetInt("n", 8); // no frame after this: written as the engine stops
    }
    // Joined before the gate goes, so Open never runs in two threads at once.
    opener.join();
    // The frame had queued 7 before; finding 8 shows that the last value was written too, and
    // after it.
    EXPECT_EQ(StoredInt(dir / "preferences.json", "n"), 8);
    auto lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(platform::Json::parse(lines[0])["name"], "Last");
}

// A write that fails off the frame is logged at the next frame end after it failed; an explicit save
// waits for its write and says whether it wrote.
TEST(BackgroundWrites, AWriteThatFailsOffTheFrameIsStillReported) {
    const platform::testing::TempDir dir("corvel-bg");
    // A directory in the log's place makes opening it for writing fail, whatever rights the user
    // running the test has.
    fs::create_directory(dir / "analytics.jsonl"); // the log can't be opened
    WorldOptions o;
    o.userDataDir = dir.path();
    World w(o);
    {
        WriterGate gate;
        gate.Hold();
        // Armed while the writer is held, so it strikes the preference write queued by the coming
        // frame.
        platform::AtomicFile::SimulateCrashBeforeRename(1);
        platform::Preferences::SetInt("n", 1);
        Analytics::CustomEvent("Lost", {});
        w.Step(1);
        EXPECT_FALSE(w.Logged("not saved")) << "reported before it was tried";
    }
    // The flush makes both writes run and fail; the step after it is needed because failures are
    // logged at the end of a frame.
    platform::BackgroundWriter::Shared().Flush();
    w.Step(1);
    EXPECT_TRUE(w.Logged("Preferences not saved", platform::LogLevel::Error));
    EXPECT_TRUE(w.Logged("Analytics event not saved", platform::LogLevel::Error));
    EXPECT_TRUE(w.Logged(dir / "analytics.jsonl", platform::LogLevel::Error));

    // No value was set since the failure, so this succeeds in writing 1 only if the store still
    // counts it as unsaved.
    EXPECT_TRUE(platform::Preferences::Save()) << "the failed write's values are written again";
    EXPECT_EQ(StoredInt(dir / "preferences.json", "n"), 1);
    platform::AtomicFile::SimulateCrashBeforeRename(1);
    platform::Preferences::SetInt("n", 2);
    // Fails before the rename, so the file keeps its earlier content, 1. The next save needs no
    // new SetInt to write the 2.
    EXPECT_FALSE(platform::Preferences::Save());
    EXPECT_EQ(StoredInt(dir / "preferences.json", "n"), 1);
    EXPECT_TRUE(platform::Preferences::Save());
    EXPECT_EQ(StoredInt(dir / "preferences.json", "n"), 2);
}
