#include "mobile/PlayServiceControl.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "mobile/ModuleOrder.h"
#include "platform/Prelude.h"
#include "platform/core/Text.h"
#include "platform/core/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/EngineModule.h"
#include "platform/services/GameService.h"

namespace Zorvik::Services {

PlayServiceControl::CallbackNoArg PlayServiceControl::OnSignedIn;
PlayServiceControl::CallbackNoArg PlayServiceControl::OnFailedToSignIn;
PlayServiceControl::CallbackNoArg PlayServiceControl::OnSignedOut;
PlayServiceControl::CallbackNoArg PlayServiceControl::OnUnlockedAchievement;
PlayServiceControl::CallbackNoArg PlayServiceControl::OnFailedToUnlockAchievement;
PlayServiceControl::CallbackNoArg PlayServiceControl::OnIncrementedAchievement;
PlayServiceControl::CallbackNoArg PlayServiceControl::OnFailedToIncrementAchievement;
PlayServiceControl::CallbackObjects PlayServiceControl::OnLoadedAchievements;
PlayServiceControl::CallbackNoArg PlayServiceControl::OnFailedToLoadAchievements;
PlayServiceControl::CallbackNoArg PlayServiceControl::OnOpenedGame;
PlayServiceControl::CallbackError PlayServiceControl::OnFailedToOpenGame;
PlayServiceControl::CallbackBytes PlayServiceControl::OnReadBinarySave;
PlayServiceControl::CallbackError PlayServiceControl::OnFailedToReadBinarySave;
PlayServiceControl::CallbackNoArg PlayServiceControl::OnWrittenBinarySave;
PlayServiceControl::CallbackError PlayServiceControl::OnFailedToWriteBinarySave;

namespace {

constexpr double kDefaultTimeout = 15.0;

// A request sent and not yet answered. Each result is checked against its own request, so a late
// answer (after its time-out) and an answer for another request are told apart.
struct Pending {
    uint64_t id = 0;
    double deadline = 0;          // unscaled real time
    std::function<void()> expire; // what a time-out reports
};

struct State {
    bool initialized = false;
    bool signedIn = false;
    std::vector<AchievementDescription> achievements;
    std::map<std::string, AchievementDescription> id2AchMap;
    bool achievementsLoaded = false;
    platform::SavedGameHandle openedSave;
    std::optional<std::string> gameName;
    uint64_t nextRequest = 0;
    std::vector<Pending> pending;
    std::string reportedTimeout; // a bad time-out setting already logged in this run
};

// Fails every request of `p` whose time ran out.
void expire(std::vector<Pending>& p) {
    double now = Time::unscaledTime();
    // Collected first: a failure handler may send a new request.
    std::vector<std::function<void()>> expired;
    for (auto it = p.begin(); it != p.end();)
        if (now >= it->deadline) {
            expired.push_back(std::move(it->expire));
            it = p.erase(it);
        } else {
            ++it;
        }
    for (auto& e : expired)
        e();
}

// One engine is one run of the game: a new engine starts signed out, with nothing open or pending. Its
// frame hook checks the time-outs once a frame, after the service delivered its results.
struct FacadeRun : platform::EngineModule {
    explicit FacadeRun(platform::Engine&) {}
    void FrameBegin() override { expire(state.pending); }
    State state;
};
const bool kRegistered =
    platform::ModuleRegistry::Add({"mobile.playservices", GameModuleOrder::PlayServices,
                                   [](platform::Engine& e) { return std::make_unique<FacadeRun>(e); }});

State& state() {
    auto* r = platform::Engine::Current().module<FacadeRun>();
    if (!r) throw platform::MissingReference("The game services facade is not part of this build");
    return r->state;
}

// Registers a request; returns its id. `expire` runs if no answer came within the time-out.
uint64_t track(std::function<void()> expire) {
    auto& s = state();
    uint64_t id = ++s.nextRequest;
    s.pending.push_back({id, Time::unscaledTime() + PlayServiceControl::requestTimeout(), std::move(expire)});
    return id;
}

// True once for a request still waiting: its answer counts. False for one that timed out.
bool settle(uint64_t id) {
    auto& p = state().pending;
    for (auto it = p.begin(); it != p.end(); ++it)
        if (it->id == id) {
            p.erase(it);
            return true;
        }
    return false;
}

// The stand-in traces every request it gets and every answer it gives; this traces what the facade
// makes of them on its own: dropped unlocks, time-outs, and every write that failed, with its status.
void trace(const char* request, platform::Json data = platform::Json::object()) {
    data["request"] = request;
    platform::Trace::Emit("services.facade", std::move(data));
}

void failWrite(PlayServiceRequestStatus status, const char* cause) {
    trace("writeBinarySave.failed", {{"status", StatusName(status)}, {"cause", cause}});
    PlayServiceControl::OnFailedToWriteBinarySave.Raise(status);
}

} // namespace

void PlayServiceControl::initialize() {
    auto& s = state();
    if (s.initialized) return;
    platform::GameServiceConfig config;
    config.savedGames = true;
    platform::GameService::Initialize(config);
    platform::GameService::Activate();
    s.initialized = true;
}

bool PlayServiceControl::SignedIn() {
    return state().signedIn;
}

void PlayServiceControl::signIn() {
    auto& s = state();
    if (!s.initialized || s.signedIn) return;
    // A sign-in that never answers counts as a failed one.
    uint64_t id = track([] {
        state().signedIn = false;
        trace("signIn.timeout");
        OnFailedToSignIn.Raise();
    });
    platform::GameService::Authenticate([id](bool success) {
        if (!settle(id)) return;
        state().signedIn = success;
        if (success)
            OnSignedIn.Raise();
        else
            OnFailedToSignIn.Raise();
    });
}

void PlayServiceControl::signOut() {
    auto& s = state();
    if (!s.signedIn) return;
    platform::GameService::SignOut();
    s.signedIn = false;
    OnSignedOut.Raise();
}

void PlayServiceControl::unlockAchievement(const std::string& id) {
    if (!state().signedIn) {
        trace("unlockAchievement.dropped", {{"id", id}});
        return;
    }
    uint64_t req = track([id] {
        trace("unlockAchievement.timeout", {{"id", id}});
        OnFailedToUnlockAchievement.Raise();
    });
    platform::GameService::ReportProgress(id, 100.0, [req](bool success) {
        if (!settle(req)) return;
        if (success)
            OnUnlockedAchievement.Raise();
        else
            OnFailedToUnlockAchievement.Raise();
    });
}

void PlayServiceControl::incrementAchievement(const std::string& id, int amount) {
    if (!state().signedIn) return;
    uint64_t req = track([id] {
        trace("incrementAchievement.timeout", {{"id", id}});
        OnFailedToIncrementAchievement.Raise();
    });
    platform::GameService::Increment(id, amount, [req](bool success) {
        if (!settle(req)) return;
        if (success)
            OnIncrementedAchievement.Raise();
        else
            OnFailedToIncrementAchievement.Raise();
    });
}

void PlayServiceControl::loadAchievements() {
    Debug::Info("[INIT] Start loading achievements...");
    uint64_t req = track([] {
        trace("loadAchievements.timeout");
        OnFailedToLoadAchievements.Raise();
    });
    platform::GameService::LoadAchievements([req](std::vector<platform::AchievementProgress> list) {
        if (!settle(req)) return;
        if (list.empty()) {
            OnFailedToLoadAchievements.Raise();
            return;
        }
        auto& s = state();
        s.achievements.clear();
        for (const auto& a : list)
            s.achievements.push_back({a.id, a.percentCompleted});
        s.id2AchMap.clear();
        for (const auto& a : s.achievements)
            s.id2AchMap[a.id] = a;
        s.achievementsLoaded = true;
        OnLoadedAchievements.Raise(s.achievements);
    });
}

float PlayServiceControl::getAchievementProgress(const std::string& id) {
    auto& s = state();
    if (!s.signedIn || !s.achievementsLoaded) return 0.f;
    auto it = s.id2AchMap.find(id);
    return it == s.id2AchMap.end() ? 0.f : static_cast<float>(it->second.percentCompleted);
}

void PlayServiceControl::showAchievementUI() {
    if (!state().signedIn) return;
    platform::GameService::ShowAchievementsScreen();
}

namespace {

// An open asked for by the game itself; its result is the game's to hear.
void openForGame(const std::string& name) {
    uint64_t id = track([] {
        trace("openGame.timeout");
        PlayServiceControl::OnFailedToOpenGame.Raise(PlayServiceRequestStatus::Timeout);
    });
    platform::GameService::OpenSavedGame(
        name, platform::SavedGameSource::CacheOrNetwork, platform::ConflictPolicy::KeepEarlier,
        [id](platform::GameServiceStatus status, platform::SavedGameHandle handle) {
            if (!settle(id)) return;
            if (status == platform::GameServiceStatus::Success) {
                state().openedSave = handle;
                PlayServiceControl::OnOpenedGame.Raise();
            } else {
                PlayServiceControl::OnFailedToOpenGame.Raise(
                    PlayServiceControl::_mapSavedGameRequestStatus(static_cast<int>(status)));
            }
        });
}

} // namespace

void PlayServiceControl::openGame(const std::string& gameName) {
    state().gameName = gameName;
    openForGame(gameName);
}

bool PlayServiceControl::isSaveOpen() {
    const auto& h = state().openedSave;
    return h.isOpen();
}

void PlayServiceControl::readBinarySave() {
    if (!isSaveOpen()) return;
    uint64_t id = track([] {
        trace("readBinarySave.timeout");
        OnFailedToReadBinarySave.Raise(PlayServiceRequestStatus::Timeout);
    });
    platform::GameService::ReadSavedGame(
        state().openedSave, [id](platform::GameServiceStatus status, std::vector<uint8_t> data) {
            if (!settle(id)) return;
            if (status == platform::GameServiceStatus::Success)
                OnReadBinarySave.Raise(data);
            else
                OnFailedToReadBinarySave.Raise(_mapSavedGameRequestStatus(static_cast<int>(status)));
        });
}

namespace {

void commitTo(const platform::Bytes& data) {
    uint64_t id = track([] { failWrite(PlayServiceRequestStatus::Timeout, "commit timed out"); });
    platform::GameService::CommitSavedGame(
        state().openedSave, platform::LocalDateTimeText(), data,
        [id](platform::GameServiceStatus status, platform::SavedGameHandle) {
            if (!settle(id)) return;
            if (status == platform::GameServiceStatus::Success)
                PlayServiceControl::OnWrittenBinarySave.Raise();
            else
                failWrite(PlayServiceControl::_mapSavedGameRequestStatus(static_cast<int>(status)),
                          "commit refused");
        });
}

// The saved game was closed: open it again under the last name, then commit. The re-open's result is
// this write's own (never the game's OnOpenedGame), and a write re-opens at most once.
void reopenThenCommit(const std::string& name, platform::Bytes data) {
    uint64_t id = track([] { failWrite(PlayServiceRequestStatus::SaveIsClosed, "re-open timed out"); });
    platform::GameService::OpenSavedGame(
        name, platform::SavedGameSource::CacheOrNetwork, platform::ConflictPolicy::KeepEarlier,
        [id, data = std::move(data)](platform::GameServiceStatus status, platform::SavedGameHandle handle) {
            if (!settle(id)) return;
            if (status != platform::GameServiceStatus::Success) {
                failWrite(PlayServiceRequestStatus::SaveIsClosed, "re-open refused");
                return;
            }
            state().openedSave = handle;
            // A handle closed already: opening again could go on for ever, so the write ends here.
            if (!PlayServiceControl::isSaveOpen()) {
                failWrite(PlayServiceRequestStatus::SaveIsClosed, "re-opened handle closed");
                return;
            }
            commitTo(data);
        });
}

} // namespace

void PlayServiceControl::writeBinarySave(const platform::Bytes& data) {
    if (isSaveOpen()) {
        commitTo(data);
        return;
    }
    // No saved game was ever asked for in this run: there is nothing to open again.
    if (!state().gameName) {
        failWrite(PlayServiceRequestStatus::SaveIsClosed, "no open in this run");
        return;
    }
    // A copy: the bytes committed are the ones asked for, whatever happens to the caller's buffer.
    reopenThenCommit(*state().gameName, data);
}

PlayServiceRequestStatus PlayServiceControl::_mapSavedGameRequestStatus(int serviceStatus) {
    switch (serviceStatus) {
    case 1:
        return PlayServiceRequestStatus::Success;
    case -1:
        return PlayServiceRequestStatus::Timeout;
    case -2:
        return PlayServiceRequestStatus::InternalError;
    case -3:
        return PlayServiceRequestStatus::AuthenticationError;
    case -4:
        return PlayServiceRequestStatus::BadInput;
    default:
        return PlayServiceRequestStatus::UnknownError;
    }
}

double PlayServiceControl::requestTimeout() {
    auto* engine = platform::Engine::CurrentOrNull();
    if (!engine) return kDefaultTimeout;
    std::string text = engine->project().Config("services.requestTimeout", "");
    if (text.empty()) return kDefaultTimeout;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(v > 0) || !std::isfinite(v)) {
        std::string& reported = state().reportedTimeout;
        if (reported != text) {
            reported = text;
            Debug::Error("data/project.json: config.services.requestTimeout: \"" + text +
                         "\" is not a positive number of seconds; using 15");
        }
        return kDefaultTimeout;
    }
    return v;
}

void PlayServiceControl::expireRequests() {
    expire(state().pending);
}

} // namespace Zorvik::Services
