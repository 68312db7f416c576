/*
 * Plays the mobile game service with local files: one for achievement percentages and one per
 * saved game. Most calls send a named request to the ServiceHub and do their work in its answer,
 * turning the status into a result for the caller's callback. Achievement changes and opening a
 * saved game need the player to be signed in when the answer arrives. A saved game is opened to
 * get a handle, read through it and then committed, which closes it. The version noted at opening
 * is compared with the stored one at commit, so that a stale handle cannot overwrite newer data.
 */
#include "platform/services/GameService.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/ServiceHub.h"
#include "platform/storage/AtomicFile.h"

namespace platform {
namespace {

// The service's state for one engine (one run).
class GameServiceState : public EngineModule {
public:
    explicit GameServiceState(Engine& e) : dir(e.userDataDir() + "/game-service") {}
    std::string dir;
    bool initialized = false;
    GameServiceConfig config;
    // Follows the latest sign-in answer, so a failed attempt also signs out a player who was
    // signed in.
    bool signedIn = false;
    bool achievementsLoaded = false;
    // Once loaded, this map is what requests work on; the file is rewritten from it and not read
    // again.
    std::map<std::string, double> achievements; // id to percent

    std::string AchievementsFile() const { return dir + "/achievements.json"; }

    // Runs at the first achievement request that needs the data. Errors are logged here and not
    // thrown, so the caller carries on with an empty map.
    void LoadAchievementsFile() {
        if (achievementsLoaded) return;
        // Set before reading, so a broken file is tried once and not again at each request.
        achievementsLoaded = true;
        try {
            auto text = AtomicFile::Read(AchievementsFile());
            if (!text) return;
            Json doc = ParseJson(*text, AchievementsFile());
            ReadContext ctx;
            ctx.file = AchievementsFile();
            if (!doc.is_object()) ctx.Fail("expected an object of achievement id to percent");
            for (auto it = doc.begin(); it != doc.end(); ++it) {
                ctx.key = it.key();
                std::optional<double> percent = NumberAs<double>(it.value());
                if (!percent) ctx.Fail("expected a number");
                achievements[it.key()] = *percent;
            }
        } catch (const std::exception& e) {
            // Drops entries read before the bad one. With "a" at 50 followed by a "b" that is no
            // number, "a" is already in the map and would otherwise pass for the full list.
            achievements.clear();
            std::string aside;
            try {
                // Moving the file keeps its contents from being overwritten by the next save. If
                // the move itself fails, its message joins the log line instead of hiding the
                // first error.
                aside = "; moved aside to " + AtomicFile::MoveAside(AchievementsFile(), "corrupt");
            } catch (const std::exception& m) {
                aside = std::string("; ") + m.what();
            }
            Debug::Error(std::string("Game service achievements unreadable: ") + e.what() + aside);
        }
    }
    // Writes the full map. On false the new value stays in memory and goes out with the next save
    // that succeeds.
    bool SaveAchievements() {
        Json doc = Json::object();
        for (const auto& [id, p] : achievements)
            doc[id] = p;
        try {
            AtomicFile::Write(AchievementsFile(), doc.dump(2) + "\n");
            return true;
        } catch (const std::exception& e) {
            Debug::Error(std::string("Game service achievements not saved: ") + e.what());
            return false;
        }
    }
};

[[maybe_unused]] const bool registered =
    ModuleRegistry::Add({"game service", ModuleOrder::GameService,
                         [](Engine& e) { return std::make_unique<GameServiceState>(e); }});

GameServiceState& S() {
    auto* s = Engine::Current().module<GameServiceState>();
    if (!s) throw MissingReference("The game service is not part of this build");
    return *s;
}

// Any status not listed, including one added to the hub later, becomes Failure.
GameServiceStatus StatusOf(const std::string& s) {
    if (s == "success") return GameServiceStatus::Success;
    if (s == "timeout") return GameServiceStatus::Timeout;
    if (s == "internal") return GameServiceStatus::InternalError;
    if (s == "authentication") return GameServiceStatus::AuthenticationError;
    if (s == "badInput") return GameServiceStatus::BadInput;
    return GameServiceStatus::Failure;
}

// The defaults describe a saved game that was never written: version 0, so its first commit stores
// version 1.
struct Stored {
    uint64_t version = 0;
    std::string description;
    std::vector<uint8_t> bytes;
};

// Two lower-case digits per byte, high half first: 47 gives 47 >> 4 = 2 and 47 & 15 = 15, so "2f".
// ReadStored accepts only this lower-case form.
std::string Hex(const std::vector<uint8_t>& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (uint8_t x : b) {
        s += d[x >> 4];
        s += d[x & 15];
    }
    return s;
}

// Throws (naming the file) when the stored file is malformed.
Stored ReadStored(const std::string& path) {
    Stored out;
    auto text = AtomicFile::Read(path);
    // A missing file is not an error; callers get version 0, no description and no bytes.
    if (!text) return out;
    ReadContext ctx;
    ctx.file = path;
    Json doc = ParseJson(*text, path);
    if (!doc.is_object()) ctx.Fail("expected {\"version\", \"description\", \"data\"}");
    ctx.key = "version";
    // The integer test comes first so that a number with a fraction is refused and not converted.
    std::optional<uint64_t> version = doc.contains("version") && doc["version"].is_number_integer()
                                          ? NumberAs<uint64_t>(doc["version"])
                                          : std::nullopt;
    if (!version) ctx.Fail("expected a version number");
    out.version = *version;
    ctx.key = "description";
    if (!doc.contains("description") || !doc["description"].is_string()) ctx.Fail("expected text");
    out.description = doc["description"].get<std::string>();
    ctx.key = "data";
    if (!doc.contains("data") || !doc["data"].is_string()) ctx.Fail("expected hexadecimal text");
    const std::string h = doc["data"].get<std::string>();
    // Must come before the loop, which reads the digits in pairs and would step past the last one
    // of an odd length.
    if (h.size() % 2) ctx.Fail("expected hexadecimal text");
    for (size_t i = 0; i < h.size(); i += 2) {
        auto nib = [&](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            ctx.Fail("expected hexadecimal text");
        };
        // Reverses Hex: "2f" gives 2 * 16 + 15 = 47.
        out.bytes.push_back(static_cast<uint8_t>(nib(h[i]) * 16 + nib(h[i + 1])));
    }
    return out;
}

void Request(const std::string& kind, Json details, std::function<void(const std::string&)> deliver) {
    ServiceHub::Get().Request("gameService." + kind, std::move(details), std::move(deliver));
}

} // namespace

// Throws for a default-constructed handle or one from a failed open. A closed handle still has its
// state, so its name stays readable.
const std::string& SavedGameHandle::name() const {
    if (!state_) throw MissingReference("The saved game handle is empty");
    return state_->name;
}
const std::string& SavedGameHandle::description() const {
    if (!state_) throw MissingReference("The saved game handle is empty");
    return state_->description;
}

void GameService::Initialize(const GameServiceConfig& config) {
    auto& s = S();
    // The first configuration wins; a repeated call is not even traced.
    if (s.initialized) return;
    s.initialized = true;
    s.config = config;
    Trace::Emit("service.request",
                Json{{"kind", "gameService.initialize"}, {"savedGames", config.savedGames}});
}

bool GameService::initialized() {
    return S().initialized;
}
const GameServiceConfig& GameService::config() {
    return S().config;
}

void GameService::Activate() {
    Trace::Emit("service.request", Json{{"kind", "gameService.activate"}});
}

void GameService::Authenticate(std::function<void(bool)> done) {
    Request("signIn", Json::object(), [done](const std::string& status) {
        bool ok = status == "success";
        // Set before the callback runs, so signedIn() and userId() already give the new state
        // inside it.
        S().signedIn = ok;
        if (done) done(ok);
    });
}

bool GameService::signedIn() {
    return S().signedIn;
}

std::string GameService::userId() {
    return S().signedIn
               ? Engine::Current().project().Config("services.gameService.localPlayerId", "local-player")
               : std::string();
}

// Takes effect at once, without a hub request. Achievement requests and opens still waiting for
// their answer will then fail or come back empty.
void GameService::SignOut() {
    S().signedIn = false;
    Trace::Emit("service.request", Json{{"kind", "gameService.signOut"}});
}

void GameService::ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) {
    Request("unlock", Json{{"id", id}, {"progress", progress}},
            [id, progress, done](const std::string& status) {
                auto& s = S();
                // Sign-in is checked when the answer arrives, not when the call is made.
                bool ok = status == "success" && s.signedIn;
                if (ok) {
                    // Must come before the map is touched: saving an unloaded map would erase the
                    // other achievements in the file.
                    s.LoadAchievementsFile();
                    double& p = s.achievements[id];
                    // With 60 stored, a report of 40 leaves 60, and a report of 150 is clamped to
                    // 100. An id seen for the first time starts from 0.
                    p = std::max(p, std::clamp(progress, 0.0, 100.0)); // never goes back
                    ok = s.SaveAchievements();
                }
                if (done) done(ok);
            });
}

void GameService::Increment(const std::string& id, int steps, std::function<void(bool)> done) {
    Request("increment", Json{{"id", id}, {"steps", steps}}, [id, steps, done](const std::string& status) {
        auto& s = S();
        // Negative steps are answered with false and change nothing, so an increment cannot lower
        // progress.
        bool ok = status == "success" && s.signedIn && steps >= 0;
        if (ok) {
            s.LoadAchievementsFile();
            double& p = s.achievements[id];
            // From 95, adding 10 steps gives min(100, 105) = 100.
            p = std::min(100.0, p + steps);
            ok = s.SaveAchievements();
        }
        if (done) done(ok);
    });
}

// The list comes in id order. A failure gives an empty list, which the caller cannot tell from
// having no achievements.
void GameService::LoadAchievements(std::function<void(std::vector<AchievementProgress>)> done) {
    Request("loadAchievements", Json::object(), [done](const std::string& status) {
        std::vector<AchievementProgress> list;
        auto& s = S();
        if (status == "success" && s.signedIn) {
            s.LoadAchievementsFile();
            for (const auto& [id, p] : s.achievements)
                list.push_back({id, p});
        }
        if (done) done(std::move(list));
    });
}

void GameService::ShowAchievementsScreen() {
    Trace::Emit("service.request", Json{{"kind", "gameService.showAchievements"}});
}

// Open, read and commit all get their path here, so changing the scheme also changes where
// existing saves are looked for.
std::string GameService::SavedGamePath(const std::string& name) {
    return S().dir + "/saves/" + KeyFileName(name) + ".json";
}

// The source and the conflict policy only appear in the request's details; the same file is read
// whatever the source, and the policy argument is not consulted.
void GameService::OpenSavedGame(const std::string& name, SavedGameSource source, ConflictPolicy,
                                std::function<void(GameServiceStatus, SavedGameHandle)> done) {
    Json d{{"name", name},
           {"source", source == SavedGameSource::CacheOrNetwork ? "cacheOrNetwork" : "network"},
           {"conflict", "keepEarlier"}};
    // Taken when asked, as the status is: a later script change does not reach an open under way.
    const bool closed = ServiceHub::Get().OutcomeOf("gameService.open").closedHandle;
    Request("open", std::move(d), [name, closed, done](const std::string& status) {
        GameServiceStatus st = StatusOf(status);
        SavedGameHandle h;
        // A hub success still needs a signed-in player at answer time.
        if (st == GameServiceStatus::Success && !S().signedIn) st = GameServiceStatus::AuthenticationError;
        if (st == GameServiceStatus::Success) {
            try {
                // Read before the state is created, so an unreadable file leaves the handle empty.
                // The bytes are not kept; ReadSavedGame fetches them from the file again.
                Stored stored = ReadStored(SavedGamePath(name));
                h.state_ = std::make_shared<SavedGameHandle::State>();
                h.state_->name = name;
                h.state_->description = stored.description;
                h.state_->version = stored.version;
                // A scripted closed handle comes with Success, so callers must check isOpen();
                // reading or committing through it gives BadInput.
                h.state_->open = !closed;
            } catch (const std::exception& e) {
                Debug::Error(std::string("Saved game \"") + name + "\" unreadable: " + e.what());
                st = GameServiceStatus::InternalError;
            }
        }
        if (done) done(st, h);
    });
}

void GameService::ReadSavedGame(const SavedGameHandle& handle,
                                std::function<void(GameServiceStatus, std::vector<uint8_t>)> done) {
    std::string name = handle.state_ ? handle.state_->name : std::string();
    // Taken at the call, so a commit that closes the handle before the answer does not turn this
    // read into BadInput. The bytes are those in the file at answer time, which may be newer than
    // the handle's version.
    bool open = handle.isOpen();
    Request("read", Json{{"name", name}}, [name, open, done](const std::string& status) {
        GameServiceStatus st = open ? StatusOf(status) : GameServiceStatus::BadInput;
        std::vector<uint8_t> bytes;
        if (st == GameServiceStatus::Success) {
            try {
                bytes = ReadStored(SavedGamePath(name)).bytes;
            } catch (const std::exception& e) {
                Debug::Error(std::string("Saved game \"") + name + "\" unreadable: " + e.what());
                st = GameServiceStatus::InternalError;
            }
        }
        if (done) done(st, std::move(bytes));
    });
}

void GameService::CommitSavedGame(const SavedGameHandle& handle, const std::string& description,
                                  const std::vector<uint8_t>& bytes,
                                  std::function<void(GameServiceStatus, SavedGameHandle)> done) {
    // Shares the state with the caller's handle and its copies: it outlives them until the answer,
    // and they all see the handle close.
    auto state = handle.state_;
    bool open = handle.isOpen();
    // The request carries the bytes as they are now, as a real upload would.
    Json d{
        {"name", state ? state->name : std::string()}, {"description", description}, {"size", bytes.size()}};
    Request("commit", std::move(d), [state, open, description, bytes, done](const std::string& status) {
        // A handle without state is not open and gets BadInput, so state can be used without a
        // null test in the Success branch.
        GameServiceStatus st = open ? StatusOf(status) : GameServiceStatus::BadInput;
        SavedGameHandle h;
        h.state_ = state;
        if (st == GameServiceStatus::Success) {
            const std::string path = SavedGamePath(state->name);
            try {
                Stored stored = ReadStored(path);
                // Two handles opened at version 3: the first commit writes 4 and moves its own
                // state to 4. The second still holds 3, which differs from 4, so its bytes are
                // dropped.
                if (stored.version != state->version) {
                    // Someone committed since this handle was opened: keep the earlier stored version.
                    Debug::Warning("Saved game \"" + state->name +
                                   "\": conflicting commit dropped, the earlier stored version is kept");
                    Trace::Emit("service.conflict", Json{{"name", state->name}, {"kept", stored.version}});
                    st = GameServiceStatus::Failure; // nothing was stored: never report that as a success
                } else {
                    Json doc = Json::object();
                    doc["version"] = stored.version + 1;
                    doc["description"] = description;
                    doc["data"] = Hex(bytes);
                    AtomicFile::Write(path, doc.dump(2) + "\n");
                    // Updated only after the write returned, so a failed write leaves the handle's
                    // version and description matching what it was opened on.
                    state->version = stored.version + 1;
                    state->description = description;
                }
            } catch (const std::exception& e) {
                Debug::Error(std::string("Saved game \"") + state->name + "\" not committed: " + e.what());
                st = GameServiceStatus::InternalError;
            }
        }
        // Closes on each outcome, failures included, and before the callback, which therefore
        // receives a closed handle. Another commit needs a new open.
        if (state) state->open = false;
        if (done) done(st, h);
    });
}

} // namespace platform
