// The mobile game service stand-in: answers in later frames with scripted outcomes, achievements, and
// saved games kept across runs with the keep-earlier conflict rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Prelude.h"
#include "platform/runtime/InputScript.h"
#include "platform/scene/Reflect.h"
#include "platform/services/GameService.h"
#include "platform/services/ServiceHub.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

using platform::GameService;
using platform::GameServiceStatus;
using platform::SavedGameHandle;
using platform::ServiceHub;
using platform::ServiceOutcome;
using platform::testing::World;
using platform::testing::WorldOptions;
namespace fs = std::filesystem;

namespace {

// Appears in the trace as "cacheOrNetwork", which the first test checks.
constexpr auto kSource = platform::SavedGameSource::CacheOrNetwork;
// The rule behind the conflict test: what was stored first stays.
constexpr auto kPolicy = platform::ConflictPolicy::KeepEarlier;

// Each Run makes a new engine on the same user data directory, which stands for restarting the
// game. The helpers turn the service's callbacks into plain calls by stepping frames until the
// answer is in.
class GameServiceRuns : public ::testing::Test {
protected:
    std::unique_ptr<World> Run() {
        WorldOptions o;
        o.userDataDir = dir;
        return std::make_unique<World>(o);
    }
    // Steps until `flag` is set, at most `limit` frames; returns the frames stepped.
    static int StepUntil(World& w, const bool& flag, int limit = 20) {
        int n = 0;
        while (!flag && n < limit) {
            w.Step(1);
            ++n;
        }
        return n;
    }
    // The callbacks of these helpers write to locals by reference, so the answer has to come
    // within StepUntil's 20 frames. A longer scripted delay would reach variables that no longer
    // exist.
    void SignIn(World& w) {
        GameService::Initialize({true});
        bool done = false;
        GameService::Authenticate([&](bool ok) {
            EXPECT_TRUE(ok);
            done = true;
        });
        StepUntil(w, done);
    }
    // Checks for success but not for an open handle, since a scripted success may hand back a
    // closed one. Without an answer the result is a default handle.
    SavedGameHandle Open(World& w, const std::string& name) {
        SavedGameHandle h;
        bool done = false;
        GameService::OpenSavedGame(name, kSource, kPolicy, [&](GameServiceStatus s, SavedGameHandle got) {
            EXPECT_EQ(s, GameServiceStatus::Success);
            h = got;
            done = true;
        });
        StepUntil(w, done);
        return h;
    }
    // The caller's handle is closed by a successful commit although it is passed as const, so
    // another commit needs another open. A dropped conflict is answered with Failure, hence the
    // expected status.
    void Commit(World& w, const SavedGameHandle& h, const std::vector<uint8_t>& bytes,
                GameServiceStatus expected = GameServiceStatus::Success) {
        bool done = false;
        GameService::CommitSavedGame(h, "26/12/2026 10:00:00", bytes,
                                     [&](GameServiceStatus s, SavedGameHandle) {
                                         EXPECT_EQ(s, expected);
                                         done = true;
                                     });
        StepUntil(w, done);
    }
    // An empty result means either that nothing is stored yet or that no answer came.
    std::vector<uint8_t> Read(World& w, const SavedGameHandle& h) {
        std::vector<uint8_t> out;
        bool done = false;
        GameService::ReadSavedGame(h, [&](GameServiceStatus s, std::vector<uint8_t> b) {
            EXPECT_EQ(s, GameServiceStatus::Success);
            out = std::move(b);
            done = true;
        });
        StepUntil(w, done);
        return out;
    }
    // Has to be declared before dir, which is initialised from its path.
    platform::testing::TempDir temp{"corvel-gs"};
    const std::string dir = temp.path();
};

TEST_F(GameServiceRuns, ResultsComeInALaterFrameWithTheScriptedOutcome) {
    struct Case {
        const char* status;
        int delay;
        bool never;
        GameServiceStatus expected;
    };
    // The delay counts frames from the request. The last case is scripted as a success that never
    // arrives, so its expected status is not looked at.
    const Case cases[] = {
        {"success", 1, false, GameServiceStatus::Success},
        {"timeout", 3, false, GameServiceStatus::Timeout},
        {"internal", 1, false, GameServiceStatus::InternalError},
        {"authentication", 2, false, GameServiceStatus::AuthenticationError},
        {"badInput", 1, false, GameServiceStatus::BadInput},
        {"failure", 1, false, GameServiceStatus::Failure},
        {"success", 1, true, GameServiceStatus::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.never ? " never" : ""));
        // A new engine for each case, so neither a script nor an unanswered request carries over.
        auto w = Run();
        SignIn(*w);
        // Set after signing in, and for opening only, so the sign-in takes its ordinary course.
        ServiceHub::Get().Script("gameService.open", ServiceOutcome{c.status, c.delay, c.never});
        int answeredIn = -1;
        GameServiceStatus got{};
        // Moves the request away from the frame of the sign-in, so the answer's frame is measured
        // from the request and not from the start.
        w->Step(2);
        const int requestFrame = w->frame();
        GameService::OpenSavedGame("QDR_SavedGame", kSource, kPolicy,
                                   [&](GameServiceStatus s, SavedGameHandle h) {
                                       answeredIn = platform::Time::frameCount();
                                       got = s;
                                       // A failed open still passes a handle, but one that isn't
                                       // open.
                                       EXPECT_EQ(h.isOpen(), s == GameServiceStatus::Success);
                                   });
        EXPECT_EQ(answeredIn, -1) << "never inside the request";
        // Ten times the longest delay in the table, so silence after it means the answer really
        // isn't coming.
        w->Step(30);
        if (c.never) {
            EXPECT_EQ(answeredIn, -1);
            // A request that never gets its answer must not stay in the count of pending ones.
            EXPECT_EQ(ServiceHub::Get().pendingCount(), 0u);
        } else {
            // A request made after frame N with a delay of 3 is answered in frame N + 3.
            EXPECT_EQ(answeredIn, requestFrame + c.delay);
            EXPECT_EQ(got, c.expected);
        }
        // The request is traced whatever its outcome, even when it is never answered.
        auto req = w->Events("service.request");
        ASSERT_FALSE(req.empty());
        EXPECT_EQ(req.back().data["kind"], "gameService.open");
        EXPECT_EQ(req.back().data["name"], "QDR_SavedGame");
        EXPECT_EQ(req.back().data["source"], "cacheOrNetwork");
    }
}

TEST_F(GameServiceRuns, SignInFailureTimeoutAndSignOut) {
    auto w = Run();
    GameService::Initialize({true});
    GameService::Initialize({false}); // once only
    EXPECT_TRUE(GameService::config().savedGames);
    ServiceHub::Get().Script("gameService.signIn", ServiceOutcome{"authentication", 1, false});
    // Optional, so that no answer yet can be told from the answer false.
    std::optional<bool> result;
    GameService::Authenticate([&](bool ok) { result = ok; });
    w->Step(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    EXPECT_FALSE(GameService::signedIn());
    // Starts as true, so only an answer of false can make the check below pass.
    bool unlocked = true;
    GameService::ReportProgress("ACH_X", 100, [&](bool ok) { unlocked = ok; });
    w->Step(1);
    EXPECT_FALSE(unlocked) << "nobody signed in";

    // A default outcome stands for success after one frame and takes the place of the scripted
    // failure.
    ServiceHub::Get().Script("gameService.signIn", ServiceOutcome{});
    result.reset();
    GameService::Authenticate([&](bool ok) { result = ok; });
    w->Step(1);
    EXPECT_TRUE(GameService::signedIn());
    EXPECT_EQ(GameService::userId(), "local-player");
    // Takes effect within the call, unlike signing in, which needs a frame.
    GameService::SignOut();
    EXPECT_FALSE(GameService::signedIn());
}

TEST_F(GameServiceRuns, AchievementsUnlockIncrementListAndLastIntoTheNextRun) {
    {
        auto w = Run();
        SignIn(*w);
        int answers = 0;
        for (int i = 0; i < 3; ++i) // repeated unlocks are harmless
            GameService::ReportProgress("ACH_FIRST_BOSS", 100, [&](bool ok) { answers += ok; });
        // 30 and 90 add up to 120, which the next run must read back as 100.
        GameService::Increment("ACH_STEPS", 30, [&](bool ok) { answers += ok; });
        GameService::Increment("ACH_STEPS", 90, [&](bool ok) { answers += ok; });
        w->Step(1);
        // Three unlocks and two increments, all answered with true in the same frame.
        EXPECT_EQ(answers, 5);
        GameService::ShowAchievementsScreen();
        EXPECT_EQ(w->Events("service.request").back().data["kind"], "gameService.showAchievements");
    }
    // The first World has ended with its block, so this one reads the achievements from disk.
    auto w = Run();
    SignIn(*w);
    std::vector<platform::AchievementProgress> list;
    bool done = false;
    GameService::LoadAchievements([&](std::vector<platform::AchievementProgress> l) {
        list = std::move(l);
        done = true;
    });
    StepUntil(*w, done);
    // Five calls leave two entries: repeating an unlock adds none.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "ACH_FIRST_BOSS");
    EXPECT_EQ(list[0].percentCompleted, 100);
    EXPECT_EQ(list[1].percentCompleted, 100) << "increments stop at 100";
    // The list still holds the two entries from before, so finding it empty shows that the failed
    // answer replaced it.
    ServiceHub::Get().Script("gameService.loadAchievements", ServiceOutcome{"timeout", 1, false});
    done = false;
    GameService::LoadAchievements([&](std::vector<platform::AchievementProgress> l) {
        list = std::move(l);
        done = true;
    });
    StepUntil(*w, done);
    EXPECT_TRUE(list.empty()) << "a failed list is empty";
}

TEST_F(GameServiceRuns, ASavedGameWrittenInOneRunIsReadBackInTheNext) {
    // Holds zero bytes and 0xff, which treating the data as text would cut short or alter. The
    // saved file is JSON, so the bytes must survive being encoded and decoded.
    const std::vector<uint8_t> record = {0x17, 0x27, 0, 0, 0xff, 1, 2, 3};
    {
        auto w = Run();
        SignIn(*w);
        SavedGameHandle h = Open(*w, "QDR_SavedGame");
        ASSERT_TRUE(h.isOpen());
        // Reading a saved game that has no content yet is a success with no bytes, not an error.
        EXPECT_TRUE(Read(*w, h).empty()) << "never written yet";
        Commit(*w, h, record);
        EXPECT_FALSE(h.isOpen()) << "a commit closes the handle";
        bool done = false;
        GameServiceStatus st{};
        // Uses the handle the first commit closed. The request is still answered, with BadInput,
        // so a waiting game is not left hanging.
        GameService::CommitSavedGame(h, "again", record, [&](GameServiceStatus s, SavedGameHandle) {
            st = s;
            done = true;
        });
        StepUntil(*w, done);
        EXPECT_EQ(st, GameServiceStatus::BadInput) << "a closed handle commits nothing";
    }
    auto w = Run();
    SignIn(*w);
    SavedGameHandle h = Open(*w, "QDR_SavedGame");
    // The text that Commit passes along, so the description is stored together with the bytes.
    EXPECT_EQ(h.description(), "26/12/2026 10:00:00");
    EXPECT_EQ(Read(*w, h), record);
    EXPECT_TRUE(w->Logs().empty());
}

TEST_F(GameServiceRuns, AConflictKeepsTheEarlierStoredVersion) {
    auto w = Run();
    SignIn(*w);
    // Both handles are opened before anything is committed, so both start from the same stored
    // state. The first commit changes it and leaves the second handle out of date.
    SavedGameHandle first = Open(*w, "QDR_SavedGame");
    SavedGameHandle second = Open(*w, "QDR_SavedGame");
    Commit(*w, first, {1, 1, 1});
    // Opened before the first commit: it conflicts, stores nothing and says so, so the game knows its
    // progress did not reach the cloud.
    Commit(*w, second, {2, 2, 2}, GameServiceStatus::Failure);
    EXPECT_TRUE(w->Logged("conflicting commit dropped", platform::LogLevel::Warning));
    EXPECT_EQ(w->Events("service.conflict").size(), 1u);
    SavedGameHandle again = Open(*w, "QDR_SavedGame");
    // Opened anew, the game holds the first commit's bytes, so the dropped one changed nothing.
    EXPECT_EQ(Read(*w, again), (std::vector<uint8_t>{1, 1, 1}));
    Commit(*w, again, {3, 3, 3}); // a fresh handle commits normally
    SavedGameHandle last = Open(*w, "QDR_SavedGame");
    EXPECT_EQ(Read(*w, last), (std::vector<uint8_t>{3, 3, 3}));
}

TEST_F(GameServiceRuns, AnOpenCanBeScriptedToHandBackAClosedHandle) {
    auto w = Run();
    SignIn(*w);
    // The fields are status, delay, never and closedHandle: this answers after one frame with
    // success but a handle that can't be used.
    ServiceHub::Get().Script("gameService.open", ServiceOutcome{"success", 1, false, /*closedHandle=*/true});
    SavedGameHandle h = Open(*w, "QDR_SavedGame");
    EXPECT_FALSE(h.isOpen()) << "a success, but closed already";
    // The closed handle still carries the name it was asked for.
    EXPECT_EQ(h.name(), "QDR_SavedGame");
    bool done = false;
    GameServiceStatus st{};
    GameService::CommitSavedGame(h, "now", {1}, [&](GameServiceStatus s, SavedGameHandle) {
        st = s;
        done = true;
    });
    StepUntil(*w, done);
    EXPECT_EQ(st, GameServiceStatus::BadInput);
    // The refused commit must not even leave an empty file behind.
    EXPECT_FALSE(fs::exists(GameService::SavedGamePath("QDR_SavedGame")));

    // A write that never had an open is answered too, and stores nothing.
    done = false;
    // A default handle has no name and no open behind it, and is treated like a closed one.
    GameService::CommitSavedGame(SavedGameHandle{}, "now", {1}, [&](GameServiceStatus s, SavedGameHandle) {
        st = s;
        done = true;
    });
    StepUntil(*w, done);
    EXPECT_EQ(st, GameServiceStatus::BadInput);

    // Puts the ordinary outcome back, to show that the same name can still be opened properly.
    ServiceHub::Get().Script("gameService.open", ServiceOutcome{});
    EXPECT_TRUE(Open(*w, "QDR_SavedGame").isOpen());
}

TEST_F(GameServiceRuns, SavedGameNamesNeverLeaveTheirDirectory) {
    auto w = Run();
    SignIn(*w);
    SavedGameHandle h = Open(*w, "../../escape");
    // Such a name is not refused: the commit has to succeed, with the file under a name that can't
    // climb out of the directory.
    Commit(*w, h, {9});
    std::string path = GameService::SavedGamePath("../../escape");
    EXPECT_TRUE(fs::exists(path));
    // Comparing the parent directory exactly also rules out a subdirectory made from the slashes
    // in the name.
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(dir) / "game-service" / "saves");
    EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "escape"));
}

TEST_F(GameServiceRuns, ACorruptSavedGameFailsItsOpenWithAnError) {
    auto w = Run();
    SignIn(*w);
    // Nothing has been committed in this run, so the directory for the file has to be made here.
    fs::create_directories(fs::path(GameService::SavedGamePath("QDR_SavedGame")).parent_path());
    // Valid JSON that lacks the description, which is the key the logged error must name.
    std::ofstream(GameService::SavedGamePath("QDR_SavedGame")) << "{\"version\": 1, \"data\": \"zz\"}";
    bool done = false;
    GameServiceStatus st{};
    GameService::OpenSavedGame("QDR_SavedGame", kSource, kPolicy, [&](GameServiceStatus s, SavedGameHandle) {
        st = s;
        done = true;
    });
    StepUntil(*w, done);
    EXPECT_EQ(st, GameServiceStatus::InternalError);
    EXPECT_TRUE(w->Logged("description", platform::LogLevel::Error)) << "names the bad key";
}

TEST_F(GameServiceRuns, StoredFilesWithNumbersNoTypeHoldsAreRefusedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // 1e400 is beyond the range of a double, -1 is no version, and 18446744073709551616 is one
    // more than the largest unsigned 64-bit number. In the first text the number starts at column
    // 13: the brace, nine characters of key, the colon and a blank come before it.
    const Case saves[] = {
        {R"({"version": 1e400, "description": "", "data": ""})",
         "line 1, column 13: version: number out of range"},
        {R"({"version": -1, "description": "", "data": ""})", "version: expected a version number"},
        {R"({"version": 18446744073709551616, "description": "", "data": ""})",
         "version: expected a version number"},
    };
    for (const Case& c : saves) {
        SCOPED_TRACE(c.text);
        // A new engine per case, so the message looked for is from this file and not an earlier
        // one. The path stays the same and the text is overwritten each time.
        auto w = Run();
        SignIn(*w);
        const std::string path = GameService::SavedGamePath("QDR_SavedGame");
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << c.text;
        bool done = false;
        GameServiceStatus st{};
        GameService::OpenSavedGame("QDR_SavedGame", kSource, kPolicy,
                                   [&](GameServiceStatus s, SavedGameHandle) {
                                       st = s;
                                       done = true;
                                   });
        StepUntil(*w, done);
        EXPECT_EQ(st, GameServiceStatus::InternalError);
        // The message begins with the file's path, so a user can tell which of the stored files is
        // bad.
        EXPECT_TRUE(w->Logged(path + ": " + c.expected, platform::LogLevel::Error));
    }
    auto w = Run();
    SignIn(*w);
    const std::string file = dir + "/game-service/achievements.json";
    fs::create_directories(dir + "/game-service");
    // The second number starts at column 25. The first entry is fine, yet it is not handed out
    // alone: one bad number refuses the whole file.
    std::ofstream(file) << R"({"first": 50, "second": 1e400})";
    // Starts with an entry, so an empty list at the end shows that the answer came and replaced
    // it.
    std::vector<platform::AchievementProgress> list{{"x", 1}};
    bool done = false;
    GameService::LoadAchievements([&](std::vector<platform::AchievementProgress> got) {
        list = std::move(got);
        done = true;
    });
    StepUntil(*w, done);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(
        w->Logged(file + ": line 1, column 25: second: number out of range", platform::LogLevel::Error));
}

TEST(ServiceScript, InputScriptsSetOutcomesAndBadOnesAreRefused) {
    World w;
    auto script = platform::InputScript::Parse(
        platform::Json::parse(
            R"([{"frame": 2, "services": {"gameService.signIn": {"status": "timeout", "delay": 4}}}])"),
        "input.json");
    // Applying the script sets the outcome at once; no frame has to be stepped before it can be
    // asked for.
    script.Apply(2);
    ServiceOutcome o = ServiceHub::Get().OutcomeOf("gameService.signIn");
    EXPECT_EQ(o.status, "timeout");
    EXPECT_EQ(o.delay, 4);
    // Not mentioned in the script, so it keeps its default.
    EXPECT_FALSE(o.closedHandle);
    platform::InputScript::Parse(
        platform::Json::parse(R"([{"frame": 3, "services": {"gameService.open": {"closedHandle": true}}}])"),
        "input.json")
        .Apply(3);
    EXPECT_TRUE(ServiceHub::Get().OutcomeOf("gameService.open").closedHandle);
    // A script that sets only closedHandle leaves the status at its default, success.
    EXPECT_EQ(ServiceHub::Get().OutcomeOf("gameService.open").status, "success");
    // In turn: a status that doesn't exist, a delay below one frame, an unknown key, a number
    // where a boolean belongs, and a list where an object belongs. Refusing a delay of 0 keeps
    // answers out of the request itself.
    const char* bad[] = {
        R"([{"frame": 1, "services": {"gameService.signIn": {"status": "maybe"}}}])",
        R"([{"frame": 1, "services": {"gameService.signIn": {"delay": 0}}}])",
        R"([{"frame": 1, "services": {"gameService.signIn": {"colour": 1}}}])",
        R"([{"frame": 1, "services": {"gameService.open": {"closedHandle": 1}}}])",
        R"([{"frame": 1, "services": []}])",
    };
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        // Thrown while parsing, so a bad script is found before its frame comes up.
        EXPECT_THROW(platform::InputScript::Parse(platform::Json::parse(b), "input.json"),
                     platform::LoadError);
    }
}

} // namespace
