/*
 * Turns a command line into one engine session and an exit code. Parse fills an Options, Execute
 * builds a Session around it, and OpenSession adds the data directory, the trace listeners, the
 * engine and the first scene in that order, each step relying on what the earlier ones left in the
 * Session. After that check reports and returns, run steps fixed frames headless, and play goes
 * through a window or, failing that, the headless loop on the real clock. Exit code 2 means
 * unusable arguments, 1 a later failure.
 */
#include "app/Cli.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include <unistd.h>

#include "app/Placeholders.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputScript.h"
#include "platform/scene/FieldPath.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Preferences.h"
#if CORVEL_HAS_VIEWER
#include "platform/viewer/FrameRenderer.h"
#include "platform/viewer/Window.h"
#endif

namespace corvel {
namespace {

using platform::Json;

const char* kHelp = R"(corvel: a side-scrolling physics puzzle platformer

usage:
  corvel play [SCENE] [--frames N] [--input FILE] [--watch PATH ...] [--trace FILE] [--screen WxH]
             [--data-dir DIR]
      Plays from the title scene (the lowest build index, or SCENE) in a window (1280 x 720 unless
      --screen), in real time at the frame rate the game sets, until the window is closed, the game
      quits, N frames have passed or Ctrl-C. Keyboard and gamepad drive the controls of
      data/project.json, the mouse drives touches, Escape is the back key. With no display it says so and
      runs headless. It prints frame lines only with --watch and event lines only into a --trace file;
      warnings and errors go to standard error.
  corvel run SCENE --frames N [--dt S] [--input FILE] [--watch PATH ...] [--trace FILE]
             [--data-dir DIR] [--seed N] [--screenshot N:FILE.png ...] [--screen WxH]
      Runs SCENE headless for N frames of S seconds (default 1/30) and prints one JSON line per frame
      ({"frame":12,"time":0.4,"watch":{...}}) and one per event (log lines, audio, services,
      preferences, scene loads). The same arguments always print the same output.
        --input FILE   a JSON list of entries run before the frame they name:
                       {"frame": n, "axis": NAME, "value": v}, {"frame": n, "button": NAME, "down": b},
                       {"frame": n, "key": NAME, "down": b}, {"frame": n, "touch": FINGER, "phase":
                       "began"|"moved"|"stationary"|"ended"|"cancelled", "position": [x, y]} (pixels
                       from the bottom-left), {"frame": n, "mouse": [x, y]}, {"frame": n, "set":
                       "OBJ.Component.field", "value": v}, {"frame": n, "background": b} (the app
                       leaves or returns),
                       {"frame": n, "services": {...}} (scripted service outcomes); axis, button and
                       key entries take "source": "touch" (the on-screen controls, the default) or
                       "device".
        --watch PATH   OBJ.Component.field, OBJ.transform.position (localPosition, rotation, eulerAngles,
                       localScale) or OBJ.gameObject.activeSelf (tag, layer); OBJ may be "Root/Child".
        --trace FILE   write the event lines to FILE instead of standard output.
        --data-dir DIR keep saves and preferences in DIR; without it a fresh temporary directory is
                       used and removed, so a run never touches a player's saves.
        --seed N       the random seed (default 1).
        --screenshot N:FILE.png  render frame N (at most --frames) offscreen into FILE.png (repeatable;
                       no display needed).
        --screen WxH   the screen size of the run (default 1280x720).
  corvel check SCENE
      Loads SCENE and reports what is wrong with it and the placeholder components it uses (fields only;
      no behaviour yet); exits 1 when it can't be used.
  corvel --help
      This text.

SCENE is a scene file (data/scenes/demo.json) or a scene name from the build list of
data/project.json. Saves and preferences live in $XDG_DATA_HOME/corvel (~/.local/share/corvel).
)";

// Atomic because the signal handler can cut in at any point of the loop that reads it. Nothing
// here sets it back to false, so once raised it holds for the rest of the process.
std::atomic<bool> g_interrupted{false};
// Only raises the flag, since very little may be done inside a signal handler. RunHeadless sees it
// before its next frame and leaves through Finish, so the engine is still shut down and the output
// flushed.
void OnSignal(int) {
    g_interrupted = true;
}

// What Parse read, with the defaults for options not given. Session keeps a reference to it, so it
// must outlive the session.
struct Options {
    std::string command;
    std::string scene;
    // Negative means no limit, which only play may have: Parse refuses a run without --frames, and
    // refuses negative numbers given by the user.
    int frames = -1;
    double dt = 1.0 / 30.0;
    std::string input;
    std::vector<std::string> watch;
    std::string trace;
    // Empty when --data-dir is absent: play then uses the engine's default directory, the other
    // commands a temporary one.
    std::string dataDir;
    uint32_t seed = 1;
    int screenWidth = 1280, screenHeight = 720;
    std::vector<std::pair<int, std::string>> screenshots; // frame, PNG file
};

// True only when std::stod consumes the whole text and the value is finite: "1e3" gives 1000,
// while "12abc", "inf" and "nan" are refused. std::stod throws on empty or out-of-range text,
// which becomes false too. `out` may have changed even when the result is false; "12abc" leaves 12
// in it.
bool ParseNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Returns an error text, or "" when the arguments are usable.
std::string Parse(const std::vector<std::string>& args, Options& o) {
    if (args.empty()) return "no command (try corvel --help)";
    o.command = args[0];
    if (o.command != "run" && o.command != "check" && o.command != "play")
        return "unknown command \"" + o.command + "\"";
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves `i` onto it, so the loop doesn't
        // read it again as an option. A leading dash is no obstacle, which is how "--dt -1" gets
        // as far as the range check.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--frames" || a == "--dt" || a == "--seed") {
            double d = 0;
            if (!value(v) || !ParseNumber(v, d)) return a + " needs a number";
            if (a == "--frames") {
                // The range is checked while the number is still a double, because casting one
                // that doesn't fit an int is undefined. 1e9 fits; 0 is allowed; 2.5 fails the
                // floor test.
                if (d < 0 || d != std::floor(d) || d > 1e9) return "--frames needs a whole number";
                o.frames = static_cast<int>(d);
            } else if (a == "--dt") {
                if (d <= 0 || d > 1) return "--dt must be above 0 and at most 1";
                o.dt = d;
            } else {
                // 4294967295 is the largest uint32_t, and a double holds every whole number up to
                // it exactly, so no seed is rounded on the way.
                if (d < 0 || d != std::floor(d) || d > 4294967295.0) return "--seed needs a whole number";
                o.seed = static_cast<uint32_t>(d);
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return "--screenshot needs N:FILE.png";
            // Splits at the first colon, so the file name may contain others: "12:out:a.png" is
            // frame 12 and file "out:a.png". "12:" is refused because nothing follows the colon,
            // and frame 0 because the frame loop counts from 1.
            auto colon = v.find(':');
            double d = 0;
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), d) || d < 1 ||
                d != std::floor(d) || d > 1e9 || colon + 1 >= v.size())
                return "--screenshot needs N:FILE.png with a frame number from 1";
            o.screenshots.push_back({static_cast<int>(d), v.substr(colon + 1)});
        } else if (a == "--screen") {
            if (!value(v)) return "--screen needs WxH";
            // "1280x720" splits into 1280 and 720. The npos test has to come first: it ends the ||
            // chain before x + 1 could wrap round to 0 and parse the whole text as the height.
            auto x = v.find('x');
            double w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192 ||
                w != std::floor(w) || h != std::floor(h))
                return "--screen needs WxH, each from 16 to 8192";
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
        } else if (a == "--input") {
            if (!value(o.input)) return "--input needs a file";
        } else if (a == "--watch") {
            if (!value(v)) return "--watch needs a path";
            o.watch.push_back(v);
        } else if (a == "--trace") {
            if (!value(o.trace)) return "--trace needs a file";
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return "--data-dir needs a directory";
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option " + a;
        } else if (o.scene.empty()) {
            // The first bare word is the scene; a second one falls through to the error below.
            o.scene = a;
        } else {
            return "unexpected argument \"" + a + "\"";
        }
    }
    if ((o.command == "run" || o.command == "check") && o.scene.empty()) return o.command + " needs a SCENE";
    if (o.command == "run" && o.frames < 0) return "run needs --frames N";
    // Checked after the loop so that --screenshot and --frames may come in either order. Play
    // without --frames has no last frame to compare with, so the test is skipped then.
    for (const auto& [frame, file] : o.screenshots)
        if (o.frames >= 0 && frame > o.frames)
            return "--screenshot " + std::to_string(frame) + ":" + file + ": frame " + std::to_string(frame) +
                   " is beyond --frames " + std::to_string(o.frames);
#if !CORVEL_HAS_VIEWER
    if (!o.screenshots.empty()) return "--screenshot needs the viewer, which this build leaves out";
#endif
    return "";
}

// A scene file, or a build-list name resolved to its file.
std::string ResolveScene(const platform::Engine& e, const std::string& scene, int& buildIndex) {
    // Stays -1 when neither the name nor the path matches an entry, and the scene is then loaded
    // as a file outside the build list.
    buildIndex = -1;
    if (const platform::BuildEntry* b = e.project().FindScene(scene)) {
        buildIndex = b->index;
        return e.project().dataRoot + "/" + b->file;
    }
    // A file given by path: take its build index when the build list names the same file.
    std::error_code ec;
    // Canonical forms make different spellings comparable, such as "data/../data/scenes/demo.json"
    // and "data/scenes/demo.json". The weak variant accepts a path that doesn't exist, and the
    // error code keeps it from throwing, so a missing file is left for the loading step to report.
    auto canon = std::filesystem::weakly_canonical(scene, ec);
    for (const auto& b : e.project().buildList) {
        auto other = std::filesystem::weakly_canonical(e.project().dataRoot + "/" + b.file, ec);
        if (!ec && other == canon) buildIndex = b.index;
    }
    // The path goes back as it was typed, not in canonical form, so later messages show what the
    // user wrote.
    return scene;
}

// "" when `dir` is a directory (made if missing) that takes new files, else why not.
std::string UnusableDirectory(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(dir, ec)) return "not a directory";
    // Permission bits don't tell (root, read-only mounts): try a file.
    std::string probe = (std::filesystem::path(dir) / ".corvel-probe-XXXXXX").string();
    // mkstemp writes the real name over the six X's, which is why it gets the string's own buffer
    // and why unlink can use `probe` afterwards. It only ever creates a new file, so nothing
    // already in the directory is touched.
    int fd = mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

// Owns a fresh directory and removes it with all its contents when it goes. An empty path() means
// the directory couldn't be made; the destructor then has nothing to remove.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "corvel-run-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        // Taking an error code means a failed removal is ignored instead of thrown out of a
        // destructor, which would end the program.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Ties a trace listener to a lifetime. The callbacks use the session's streams and warning list,
// so they must be removed before those are destroyed. Copying is off because two copies would
// remove the same id twice. The destructor also ends the echo that LoadFirstScene may have
// switched on.
class Unlisten {
public:
    explicit Unlisten(int id) : id_(id) {}
    Unlisten(const Unlisten&) = delete;
    Unlisten& operator=(const Unlisten&) = delete;
    ~Unlisten() {
        platform::Trace::RemoveListener(id_);
        platform::Debug::SetEcho(false);
    }

private:
    int id_;
};

// A player's terminal gets no event lines, only the warnings and errors.
bool EventLines(const Options& o) {
    // False for check in every case: it collects its warnings through a listener of its own.
    return o.command == "run" || (o.command == "play" && !o.trace.empty());
}
bool FrameLines(const Options& o) {
    // A run prints a line for each frame even with nothing watched; play needs at least one
    // --watch.
    return o.command == "run" || !o.watch.empty();
}

// What every command sets up before it runs: the data directory, the trace listeners, the engine and its
// first scene. The members go in reverse order, so the engine is gone before its listeners stop.
struct Session {
    Session(const Options& options, std::ostream& out, std::ostream& err) : o(options), out(out), err(err) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The options and both streams belong to the caller and must outlive the session.
    const Options& o;
    std::ostream& out;
    std::ostream& err;
    platform::EngineOptions engineOptions;
    // Declared before the engine and so destroyed after it: the directory is still there while the
    // engine shuts down.
    std::optional<TempDir> temp;
    // Declared before eventListener, whose callback writes into it, so the file outlives the
    // listener.
    std::ofstream traceFile;
    std::optional<Unlisten> eventListener;
    std::vector<platform::LogEntry> warnings; // check reports them all, however many
    std::optional<Unlisten> warningListener;
    std::unique_ptr<platform::Engine> engine;
    std::string sceneFile;
    platform::InputScript script;
};

// Only a run that isn't a player's gets a fresh temporary data directory, so it never touches saves.
bool PrepareDataDirectory(Session& s) {
    platform::EngineOptions& eo = s.engineOptions;
    eo.seed = s.o.seed;
    eo.userDataDir = s.o.dataDir;
    eo.playMode = s.o.command == "play"; // only a player's run hands URLs to the desktop
    if (s.o.dataDir.empty() && s.o.command != "play") {
        s.temp.emplace();
        if (s.temp->path().empty()) {
            s.err << "corvel: can't make a temporary data directory\n";
            return false;
        }
        eo.userDataDir = s.temp->path();
    }
    // For play without --data-dir, eo.userDataDir itself stays empty; the default is looked up
    // here so that it can be tested, and named in the error, before the engine starts.
    const std::string dir = eo.userDataDir.empty() ? platform::Engine::DefaultUserDataDir() : eo.userDataDir;
    if (std::string why = UnusableDirectory(dir); !why.empty()) {
        s.err << "corvel: can't use the data directory " << dir << ": " << why << "\n";
        return false;
    }
    return true;
}

// Listening starts before the engine is made: what its start-up reports (a damaged preference file, say)
// belongs in the trace too. Event lines are written as they happen, so a frame's events come before its
// frame line.
bool ListenToTrace(Session& s) {
    if (!s.o.trace.empty()) {
        s.traceFile.open(s.o.trace, std::ios::trunc);
        if (!s.traceFile) {
            s.err << "corvel: can't write " << s.o.trace << "\n";
            return false;
        }
    }
    // The callback below captures the stream that this reference is bound to, so it stays usable
    // after the function returns: the stream is either the caller's or a member of the session.
    std::ostream& events = s.o.trace.empty() ? s.out : s.traceFile;
    platform::Trace::Clear();
    const bool eventLines = EventLines(s.o);
    s.eventListener.emplace(
        platform::Trace::AddListener([&events, eventLines](const platform::TraceEvent& ev) {
            if (eventLines) events << platform::Trace::ToJson(ev).dump() << "\n";
        }));
    const bool check = s.o.command == "check";
    // For check, keeps the log events of level Warning and above until Check prints them. For the
    // other commands the callback returns at once. A missing level or message is read as an empty
    // string.
    s.warningListener.emplace(platform::Trace::AddListener([&s, check](const platform::TraceEvent& ev) {
        if (!check || ev.kind != "log") return;
        auto level = platform::Debug::LevelFromName(ev.data.value("level", ""));
        if (level >= platform::LogLevel::Warning)
            s.warnings.push_back({level, ev.data.value("message", ""), ""});
    }));
    return true;
}

// Needs the options from PrepareDataDirectory and the listeners from ListenToTrace to be in place.
// An exception from the engine's constructor ends here as one line of text and a false result.
bool StartEngine(Session& s) {
    try {
        s.engine = std::make_unique<platform::Engine>(s.engineOptions);
    } catch (const std::exception& e) {
        s.err << "corvel: " << e.what() << "\n";
        return false;
    }
    // The player's stored progress is at stake: say so where a person sees it, not only in the trace.
    if (const auto* prefs = s.engine->module<platform::PreferenceStore>())
        for (const std::string& problem : prefs->loadProblems())
            s.err << "corvel: " << problem << "\n";
    return true;
}

// The scene asked for, or the title scene: build index 0, or until the list has one, its first scene.
bool LoadFirstScene(Session& s) {
    std::string scene = s.o.scene;
    if (scene.empty()) {
        const platform::BuildEntry* title = nullptr;
        // Takes the lowest index, wherever it stands in the list: 3, 0, 5 gives 0, and 4, 7 gives
        // 4. The strict comparison keeps the earlier entry when two share an index.
        for (const auto& b : s.engine->project().buildList)
            if (!title || b.index < title->index) title = &b;
        if (!title) {
            s.err << "corvel: the build list of data/project.json is empty\n";
            return false;
        }
        // The name goes through ResolveScene like one typed by the user, which also fills in the
        // build index.
        scene = title->name;
    }
    int buildIndex = -1;
    s.sceneFile = ResolveScene(*s.engine, scene, buildIndex);

    // Without a trace file play has no event lines, so warnings and errors are echoed instead.
    // This comes before loading, so that warnings raised by the load itself are shown too.
    if (s.o.command == "play" && !EventLines(s.o))
        platform::Debug::SetEcho(true, platform::LogLevel::Warning);

    try {
        // The input file is parsed first, so a bad one stops the command before the scene is
        // loaded. A LoadError from either call is reported in the same way.
        if (!s.o.input.empty()) s.script = platform::InputScript::ParseFile(s.o.input);
        s.engine->LoadSceneFile(s.sceneFile, buildIndex);
    } catch (const platform::LoadError& e) {
        s.err << "corvel: " << e.what() << "\n";
        return false;
    }
    return true;
}

// The && chain fixes the order and stops at the first step that fails. That step has already
// printed its reason, so the caller only has to return 1; the Session's destructor undoes whatever
// was set up.
bool OpenSession(Session& s) {
    return PrepareDataDirectory(s) && ListenToTrace(s) && StartEngine(s) && LoadFirstScene(s);
}

// Getting here means that the scene has loaded, so the result is 0 even with warnings; a scene
// that can't be loaded has already failed in LoadFirstScene.
int Check(Session& s) {
    for (const auto& l : s.warnings)
        s.err << s.sceneFile << ": " << platform::Debug::LevelName(l.level) << ": " << l.message << "\n";
    // With three warnings the line reads "demo.json: ok, 12 objects, 3 warnings"; with none it
    // ends after the object count.
    s.out << s.sceneFile << ": ok, " << s.engine->objects().size() << " objects"
          << (s.warnings.empty() ? std::string() : ", " + std::to_string(s.warnings.size()) + " warnings")
          << "\n";
    ReportPlaceholders(*s.engine, s.sceneFile, s.out);
    return 0;
}

// Called once the scene is loaded and before the first frame, so that a misspelt path ends the
// command instead of giving null in every frame line. The value read is thrown away; only success
// counts.
bool WatchedPathsExist(Session& s) {
    for (const auto& w : s.o.watch) {
        Json v;
        std::string why;
        if (!platform::FieldPath::Read(w, v, why)) {
            s.err << "corvel: --watch " << w << ": " << why << "\n";
            return false;
        }
    }
    return true;
}

// Called after the engine has run the frame, so the watched values are those the frame left
// behind. The frame number and time are the engine's own, not the loop's counter.
void PrintFrameLine(Session& s) {
    if (!FrameLines(s.o)) return;
    Json line = Json::object();
    line["frame"] = s.engine->time().frameCount;
    line["time"] = s.engine->time().time;
    Json watch = Json::object();
    for (const auto& w : s.o.watch) {
        Json v;
        std::string why;
        // A path that could be read at the start may stop being readable later. Null keeps its key
        // in the line, so every line of a session has the same keys.
        watch[w] = platform::FieldPath::Read(w, v, why) ? v : Json(nullptr);
    }
    line["watch"] = watch;
    s.out << line.dump() << "\n";
}

// A run whose lines were lost is no record of what happened, so it fails, as a disk that filled up would.
int Finish(Session& s) {
    // The order matters: shutting down and destroying the engine may still raise trace events,
    // which the listeners write to these streams. The streams are therefore flushed again and
    // tested only once the engine is gone. A failed stream stays failed, so a write lost many
    // frames ago still shows up in the tests below.
    s.out.flush();
    s.engine->Shutdown();
    s.engine.reset();
    s.out.flush();
    if (s.traceFile.is_open()) s.traceFile.flush();
    int code = 0;
    if (!s.out) {
        s.err << "corvel: can't write the output\n";
        code = 1;
    }
    if (s.traceFile.is_open() && !s.traceFile) {
        s.err << "corvel: can't write " << s.o.trace << "\n";
        code = 1;
    }
    return code;
}

// The real time one frame should last: what the game asks for, 30 frames a second when it asks for none.
double TargetFrameTime() {
    // RunHeadless asks anew for each frame, so the game can change its rate while it plays. 60
    // gives 1/60 s; zero or a negative rate gives 1/30 s.
    const int fps = platform::Screen::targetFrameRate();
    return 1.0 / (fps > 0 ? fps : 30);
}

#if CORVEL_HAS_VIEWER
// Plays the session in a window. Returns "" when it ran, or why no window could be opened.
std::string RunWindowed(Session& s) {
    platform::WindowOptions wo;
    wo.width = s.o.screenWidth;
    wo.height = s.o.screenHeight;
    wo.maxFrames = s.o.frames;
    // Same order as in RunHeadless: the trace gets the frame number first, so that events raised
    // by the script carry it.
    wo.beforeFrame = [&s](int f) {
        platform::Trace::SetFrame(f);
        s.script.Apply(f);
    };
    wo.afterFrame = [&s](int) { PrintFrameLine(s); };
    wo.interrupted = [] { return g_interrupted.load(); };
    return platform::RunWindow(*s.engine, wo);
}

// Goes through the whole list for each frame, so the entries need no order and one frame can be
// written to several files. The first failure stops the run.
bool WriteScreenshots(Session& s, int frame) {
    for (const auto& [at, file] : s.o.screenshots)
        if (at == frame) {
            std::string why = platform::RenderToPng(file, s.o.screenWidth, s.o.screenHeight);
            if (!why.empty()) {
                s.err << "corvel: --screenshot: " << why << "\n";
                return false;
            }
        }
    return true;
}
#endif

// Fixed frames of --dt, or with `realTime` frames as long as the game asks for, measured on the clock.
int RunHeadless(Session& s, bool realTime) {
    auto clock = std::chrono::steady_clock::now();
    // Counts from 1 up to and including --frames. A negative limit leaves the ending to Ctrl-C or
    // the game, and with --frames 0 no frame runs and only Finish remains.
    for (int f = 1; s.o.frames < 0 || f <= s.o.frames; ++f) {
        // Tested between frames: a game that quits during frame 5 still gets its line for frame 5,
        // and frame 6 never starts.
        if (g_interrupted || s.engine->quitRequested()) break;
        platform::Trace::SetFrame(f); // what the script does belongs to the frame it names
        s.script.Apply(f);
        double dt = s.o.dt;
        if (realTime) {
            // `clock` is when the previous frame was released. At 30 frames a second, after 10 ms
            // of work this sleeps about 23 ms and the next step is about 0.033 s; after 50 ms the
            // target has passed, so there is no sleep and the step is 0.05 s. Measuring the step
            // keeps game time in line with real time, and steady_clock doesn't jump when the
            // system time is set.
            std::this_thread::sleep_until(clock + std::chrono::duration<double>(TargetFrameTime()));
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - clock).count();
            clock = now;
        }
        s.engine->Frame(dt);
        PrintFrameLine(s);
#if CORVEL_HAS_VIEWER
        if (!WriteScreenshots(s, f)) return 1;
#endif
    }
    return Finish(s);
}

// The Session lives in this scope, so each return below tears it down, including the temporary
// directory.
int Execute(const Options& o, std::ostream& out, std::ostream& err) {
    Session s(o, out, err);
    if (!OpenSession(s)) return 1;
    if (o.command == "check") return Check(s);
    if (!WatchedPathsExist(s)) return 1;

    const bool realTime = o.command == "play";
    if (realTime) {
        // Only play replaces the default action, since it may have no frame limit and needs a way
        // to end through Finish.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
    }
#if CORVEL_HAS_VIEWER
    platform::Screen::SetResolution(o.screenWidth, o.screenHeight, false);
    if (realTime) {
        std::string why = RunWindowed(s);
        if (why.empty()) return Finish(s);
        // A reason from RunWindowed means that no window opened, so the headless loop can start
        // the session from frame 1.
        err << "corvel: " << why << "; running headless\n";
    }
#endif
    return RunHeadless(s, realTime);
}

} // namespace

// Help is looked for among all the arguments before anything is parsed, so "corvel run --help"
// prints the text instead of complaining about a missing scene.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h" || a == "help") {
            out << kHelp;
            return 0;
        }
    Options o;
    if (std::string why = Parse(args, o); !why.empty()) {
        err << "corvel: " << why << "\n";
        return 2;
    }
    return Execute(o, out, err);
}

} // namespace corvel
