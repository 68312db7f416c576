// Every request kind of every service stand-in, under scripted success, failure and no answer: the
// answer comes in the scripted later frame, never inside the request; plus the console storage, the
// desktop store and the mobile store's own behaviour.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Prelude.h"
#include "platform/services/Console.h"
#include "platform/services/DesktopStore.h"
#include "platform/services/GameService.h"
#include "platform/services/MobileStore.h"
#include "platform/services/ServiceHub.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

using namespace platform;
using platform::testing::World;
using platform::testing::WorldOptions;
namespace fs = std::filesystem;

namespace {

// One request kind: `fire` makes the request (after `prepare` set up what it needs) and reports the
// answer's success through `answer`.
struct Kind {
    // Serves as the key for scripting the ServiceHub and as the name compared with the recorded
    // request, so it must be spelled exactly as the service spells it.
    const char* kind;
    // Receives the World because set-up often needs a frame stepped; `fire` gets none, so whatever
    // it needs from set-up has to travel through the globals below or through the services' own
    // state.
    std::function<void(World&)> prepare;
    std::function<void(std::function<void(bool)> answer)> fire;
};

// Steps one frame before returning because the sign-in answer arrives in a later frame, not inside
// Authenticate. The result is dropped: callers just need the signed-in state.
void SignInNow(World& w) {
    GameService::Initialize({true});
    GameService::Authenticate([](bool) {});
    w.Step(1);
}

// Handed from `prepare` to `fire`, which takes nothing but the answer callback. Each use of
// OpenContainer or OpenSave fills them anew, so a `fire` that reads one must be paired with the
// matching `prepare`.
std::shared_ptr<StorageContainer> g_container;
SavedGameHandle g_handle;

// The manager has to exist first: opening storage without one ends in ConsoleCode::Failed. The
// step then delivers the container, so g_container is set on return.
void OpenContainer(World& w) {
    ConsoleStorage::CreateManager();
    ConsoleStorage::OpenContainer(
        1, "CorvelandTuvoSave", 0, "",
        [](std::shared_ptr<StorageContainer> c, bool, int32_t) { g_container = c; });
    w.Step(1);
}

// Signs in first, then opens the save, and needs a second step of its own because the handle comes
// with the open request's answer.
void OpenSave(World& w) {
    SignInNow(w);
    GameService::OpenSavedGame("QDR_SavedGame", SavedGameSource::CacheOrNetwork, ConflictPolicy::KeepEarlier,
                               [](GameServiceStatus, SavedGameHandle h) { g_handle = h; });
    w.Step(1);
}

// Unlocking and storing are refused until the statistics have been answered, so entries that store
// must start from here.
void StatsReady(World& w) {
    DesktopStore::RequestStatistics();
    w.Step(1);
}

const Kind kKinds[] = {
    {"gameService.signIn", [](World&) { GameService::Initialize({true}); },
     [](auto answer) { GameService::Authenticate([answer](bool ok) { answer(ok); }); }},
    {"gameService.unlock", SignInNow,
     [](auto answer) { GameService::ReportProgress("ACH_X", 100, [answer](bool ok) { answer(ok); }); }},
    {"gameService.increment", SignInNow,
     [](auto answer) { GameService::Increment("ACH_X", 1, [answer](bool ok) { answer(ok); }); }},
    {"gameService.loadAchievements",
     [](World& w) {
         SignInNow(w);
         // Loading reports success through a non-empty list, so one achievement must have progress
         // before the load; the step lets that report be answered first.
         GameService::ReportProgress("ACH_X", 100, nullptr);
         w.Step(1);
     },
     [](auto answer) {
         // The callback carries no status, just the list, so an empty list stands for failure
         // here.
         GameService::LoadAchievements([answer](std::vector<AchievementProgress> l) { answer(!l.empty()); });
     }},
    {"gameService.open", SignInNow,
     [](auto answer) {
         GameService::OpenSavedGame(
             "QDR_SavedGame", SavedGameSource::CacheOrNetwork, ConflictPolicy::KeepEarlier,
             [answer](GameServiceStatus s, SavedGameHandle) { answer(s == GameServiceStatus::Success); });
     }},
    {"gameService.read", OpenSave,
     [](auto answer) {
         GameService::ReadSavedGame(g_handle, [answer](GameServiceStatus s, std::vector<uint8_t>) {
             answer(s == GameServiceStatus::Success);
         });
     }},
    {"gameService.commit", OpenSave,
     [](auto answer) {
         GameService::CommitSavedGame(
             g_handle, "now", {1, 2},
             [answer](GameServiceStatus s, SavedGameHandle) { answer(s == GameServiceStatus::Success); });
     }},
    {"console.openStorage", [](World&) { ConsoleStorage::CreateManager(); },
     [](auto answer) {
         ConsoleStorage::OpenContainer(1, "CorvelandTuvoSave", 0, "",
                                       [answer](std::shared_ptr<StorageContainer> c, bool ok, int32_t code) {
                                           // The three ways of telling success must agree under
                                           // each scripted outcome: a container exists exactly
                                           // when ok is true and the code is Ok.
                                           EXPECT_EQ(ok, c != nullptr);
                                           EXPECT_EQ(ok, code == ConsoleCode::Ok);
                                           answer(ok);
                                       });
     }},
    {"console.submit", OpenContainer,
     [](auto answer) {
         g_container->Submit({{"Shards", {0x31, 0}}}, {}, [answer](bool ok, int32_t) { answer(ok); });
     }},
    {"console.get", OpenContainer,
     [](auto answer) {
         g_container->GetBuffers({"Shards"}, [answer](bool ok, int32_t, const BufferView&) { answer(ok); });
     }},
    {"console.presence", [](World&) {},
     [](auto answer) {
         ConsolePresence::Set(1, true, ConsolePresence::titleServiceConfigId(), "playing",
                              [answer](PresenceStatus s, bool ok) {
                                  // Status and flag are two views of one answer; a failed request
                                  // must not come back as Completed.
                                  EXPECT_EQ(ok, s == PresenceStatus::Completed);
                                  answer(ok);
                              });
     }},
    {"desktopStore.requestStats", [](World&) {},
     [](auto answer) {
         // Registered callbacks outlast the call, and `answer` refers to locals of one pass of the
         // test loop. The static id lets the next pass remove the previous registration before
         // adding its own, so an old callback isn't run for a new request.
         static int id = 0;
         DesktopStore::RemoveCallbacks(id);
         id = DesktopStore::AddCallbacks([answer](uint64_t, StoreResult r) { answer(r == StoreResult::OK); },
                                         nullptr, nullptr);
         // True means the request was accepted, not that it succeeded: it is expected even when
         // the scripted answer is a failure.
         EXPECT_TRUE(DesktopStore::RequestStatistics());
     }},
    {"desktopStore.storeStats", StatsReady,
     [](auto answer) {
         static int id = 0;
         DesktopStore::RemoveCallbacks(id);
         id = DesktopStore::AddCallbacks(
             nullptr, [answer](uint64_t, StoreResult r) { answer(r == StoreResult::OK); }, nullptr);
         // Relies on StatsReady having run. The unlock changes the state held for the user, and
         // the store request after it is what gets the scripted answer.
         EXPECT_TRUE(DesktopStore::UnlockAchievement("ACH_BEAT_GAME"));
         EXPECT_TRUE(DesktopStore::StoreStatistics());
     }},
};

// Crosses each kind with each outcome in a World of its own. A failing status must still be
// answered, in its frame and once; just the `never` outcome may leave the callback uncalled.
TEST(ServiceOutcomes, EveryKindAnswersInTheScriptedLaterFrame) {
    struct Outcome {
        const char* status;
        // Counted in frames from the frame of the request.
        int delay;
        bool never;
    };
    const Outcome outcomes[] = {{"success", 1, false},
                                {"success", 4, false},
                                {"internal", 2, false},
                                {"timeout", 1, false},
                                {"success", 1, true}};
    for (const Kind& k : kKinds) {
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(std::string(k.kind) + " " + o.status + " delay " + std::to_string(o.delay) +
                         (o.never ? " never" : ""));
            World w;
            k.prepare(w);
            // Scripted after `prepare`, so the set-up requests have already been made and answered
            // when the outcome takes effect.
            ServiceHub::Get().Script(k.kind, ServiceOutcome{o.status, o.delay, o.never});
            // Base for the timing check: a request made in frame 3 with delay 4 must be answered
            // in frame 7.
            const int requested = w.frame();
            // Starts at a value no frame count has, so a missing answer can't pass for one given
            // in the right frame.
            int answeredIn = -1;
            int answers = 0;
            bool success = false;
            k.fire([&](bool ok) {
                answeredIn = Time::frameCount();
                success = ok;
                ++answers;
            });
            EXPECT_EQ(answers, 0) << "never inside the request";
            // Ten frames go well past the longest delay of 4, so a second, unwanted answer would
            // be counted too, and a `never` outcome gets time to prove itself.
            w.Step(10);
            EXPECT_EQ(ServiceHub::Get().requests().back().kind, k.kind) << "every request is recorded";
            // Without an answer there is nothing to compare in the result checks below, so this
            // outcome ends here.
            if (o.never) {
                EXPECT_EQ(answers, 0);
                continue;
            }
            EXPECT_EQ(answers, 1);
            EXPECT_EQ(answeredIn, requested + o.delay);
            EXPECT_EQ(success, std::string(o.status) == "success");
            // `prepare` may have left results of its own; the request under test was made last, so
            // its result is the last event.
            auto results = w.Events("service.result");
            ASSERT_FALSE(results.empty());
            EXPECT_EQ(results.back().data["kind"], k.kind);
            EXPECT_EQ(results.back().data["status"], o.status);
        }
    }
    // Globals would otherwise hold the last container and handle after their World is gone.
    g_container.reset();
    g_handle = {};
}

// Keeps one data directory for the whole test, so each World made by Run is another run of the
// same installation.
class ConsoleRuns : public ::testing::Test {
protected:
    std::unique_ptr<World> Run() {
        WorldOptions o;
        o.userDataDir = dir;
        return std::make_unique<World>(o);
    }
    // Gives null when the open is refused, with the reason in `code` if the caller asked for it.
    // The callback writes to locals by reference, so the step that delivers the answer has to come
    // before the return.
    std::shared_ptr<StorageContainer> Open(World& w, int user, int32_t* code = nullptr) {
        std::shared_ptr<StorageContainer> out;
        ConsoleStorage::OpenContainer(user, "CorvelandTuvoSave", 0, "", [&](auto c, bool, int32_t rc) {
            out = c;
            if (code) *code = rc;
        });
        w.Step(1);
        return out;
    }
    // Must stay declared before `dir`, which is initialised from it; members are built in
    // declaration order.
    platform::testing::TempDir temp{"corvel-console"};
    const std::string dir = temp.path();
};

TEST_F(ConsoleRuns, BuffersSubmittedInOneRunAreReadInTheNext) {
    {
        // The block ends this World before the next one starts, which makes the second open a real
        // reload from disk.
        auto w = Run();
        ConsoleUsers::CreateManager(0);
        EXPECT_TRUE(ConsoleUsers::anyoneSignedIn());
        ASSERT_EQ(ConsoleUsers::userIds(), std::vector<int>{1}) << "from the project's configuration";
        ConsoleStorage::CreateManager();
        auto c = Open(*w, 1);
        ASSERT_TRUE(c);
        bool ok = false;
        // One buffer name looks like a path out of the directory. It must work as a plain name:
        // stored now, and found under the same name in the next run.
        c->Submit({{"PosX", {0x32, 0, 0x35, 0, 0x30, 0}}, {"../../x", {1}}}, {},
                  [&](bool s, int32_t) { ok = s; });
        w->Step(1);
        EXPECT_TRUE(ok);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // container's directory begins with the test's own.
        EXPECT_TRUE(fs::path(c->directory()).string().rfind(dir, 0) == 0);
    }
    auto w = Run();
    ConsoleStorage::CreateManager();
    auto c = Open(*w, 1);
    ASSERT_TRUE(c);
    BufferView got;
    // Mixes written and unwritten names in one request: the missing one is simply absent from the
    // view and doesn't spoil the others.
    c->GetBuffers({"PosX", "canLoad", "../../x"}, [&](bool, int32_t, const BufferView& v) { got = v; });
    w->Step(1);
    ASSERT_NE(got.Find("PosX"), nullptr);
    EXPECT_EQ(*got.Find("PosX"), (std::vector<uint8_t>{0x32, 0, 0x35, 0, 0x30, 0}));
    EXPECT_EQ(got.Find("canLoad"), nullptr) << "never written";
    EXPECT_EQ(*got.Find("../../x"), std::vector<uint8_t>{1});
}

// Walks through the conditions one at a time: no manager gives Failed, a manager with an unknown
// user gives AccessDenied, and presence for a user no longer signed in ends in Error.
TEST_F(ConsoleRuns, OnlySignedInUsersWithAManagerGetStorage) {
    auto w = Run();
    int32_t code = 0;
    EXPECT_FALSE(Open(*w, 1, &code)) << "no storage manager yet";
    EXPECT_EQ(code, ConsoleCode::Failed);
    ConsoleStorage::CreateManager();
    EXPECT_FALSE(Open(*w, 7, &code));
    EXPECT_EQ(code, ConsoleCode::AccessDenied);
    ConsoleUsers::SetUsers({});
    EXPECT_FALSE(ConsoleUsers::anyoneSignedIn());
    PresenceStatus st = PresenceStatus::Started;
    // `st` starts as Started, so Error can have come only from the callback.
    ConsolePresence::Set(1, true, "", "playing", [&](PresenceStatus s, bool) { st = s; });
    w->Step(1);
    EXPECT_EQ(st, PresenceStatus::Error);
}

TEST(DesktopStore, AchievementsNeedStatisticsAndLastAcrossRuns) {
    const platform::testing::TempDir dir("corvel-desk");
    WorldOptions o;
    o.userDataDir = dir.path();
    {
        World w(o);
        EXPECT_TRUE(DesktopStore::initialized());
        EXPECT_EQ(DesktopStore::appId(), 100000u);
        // Starts true so that the false expected after the statistics arrive has to be written by
        // the store.
        bool achieved = true;
        EXPECT_FALSE(DesktopStore::IsAchievementUnlocked("ACH_BEAT_GAME", &achieved))
            << "before the statistics";
        EXPECT_FALSE(DesktopStore::UnlockAchievement("ACH_BEAT_GAME"));
        EXPECT_FALSE(DesktopStore::StoreStatistics());
        std::vector<std::string> stored;
        // Starts as Fail, so the later values show that the callback ran.
        StoreResult storedResult = StoreResult::Fail;
        // The second callback hears the result of a store, the third the name of each achievement
        // stored; the first, for arriving statistics, isn't needed here.
        DesktopStore::AddCallbacks(
            nullptr, [&](uint64_t, StoreResult r) { storedResult = r; },
            [&](uint64_t, const std::string& n) { stored.push_back(n); });
        DesktopStore::RequestStatistics();
        w.Step(1);
        ASSERT_TRUE(DesktopStore::IsAchievementUnlocked("ACH_BEAT_GAME", &achieved));
        EXPECT_FALSE(achieved);
        EXPECT_EQ(DesktopStore::AchievementText("ACH_BEAT_GAME", "desc"), "placeholder description");
        // An unknown name is refused at once, even with the statistics loaded.
        EXPECT_FALSE(DesktopStore::UnlockAchievement("NO_SUCH"));
        EXPECT_TRUE(DesktopStore::UnlockAchievement("ACH_BEAT_GAME"));
        // Makes the next store be refused: the scripted "badInput" reaches the callback as
        // PartialValidationFailure.
        ServiceHub::Get().Script("desktopStore.storeStats", ServiceOutcome{"badInput", 1, false});
        DesktopStore::StoreStatistics();
        w.Step(1);
        EXPECT_EQ(storedResult, StoreResult::PartialValidationFailure);
        EXPECT_TRUE(stored.empty());
        DesktopStore::IsAchievementUnlocked("ACH_BEAT_GAME", &achieved);
        EXPECT_FALSE(achieved) << "a refused store brings back the stored states";
        // A default outcome replaces the refusal and answers with success in the next frame.
        ServiceHub::Get().Script("desktopStore.storeStats", ServiceOutcome{});
        // Has to be repeated because the refused store undid the first unlock; storing alone would
        // have nothing new to keep.
        DesktopStore::UnlockAchievement("ACH_BEAT_GAME");
        DesktopStore::StoreStatistics();
        w.Step(1);
        EXPECT_EQ(storedResult, StoreResult::OK);
        EXPECT_EQ(stored, std::vector<std::string>{"ACH_BEAT_GAME"});
    }
    {
        // A second run on the same directory. It must request the statistics again, since they
        // aren't available before that even when saved on disk.
        World w(o);
        DesktopStore::RequestStatistics();
        w.Step(1);
        bool achieved = false;
        ASSERT_TRUE(DesktopStore::IsAchievementUnlocked("ACH_BEAT_GAME", &achieved));
        EXPECT_TRUE(achieved);
    }
}

TEST(MobileStore, TheExpansionFileIsLocatedOrMissingAndDownloadsAreOnlyRecorded) {
    World w;
    EXPECT_FALSE(MobileStore::expansionPresent());
    EXPECT_EQ(MobileStore::ExpansionFilePath(), "");
    // Leaves a request event in the trace and nothing else: the file is still missing two frames
    // later.
    MobileStore::RequestExpansionDownload();
    w.Step(2);
    EXPECT_FALSE(MobileStore::expansionPresent()) << "nothing is fetched";
    EXPECT_EQ(w.Events("service.request").back().data["kind"], "mobileStore.download");
    std::string p = MobileStore::ExpectedExpansionPath();
    EXPECT_EQ(fs::path(p).parent_path(), fs::path(w.userDataDir()) / "expansion");
    // An output stream creates a file but not its directories, so the parent must exist first.
    fs::create_directories(fs::path(p).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next check. The store then finds it without any new request, which shows that it looks at
    // the disk when asked.
    std::ofstream(p) << "data";
    EXPECT_EQ(MobileStore::ExpansionFilePath(), p);
}

} // namespace
