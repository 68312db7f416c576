/*
 * Answers the desktop store calls from state held per engine, filled from the project
 * configuration and a JSON file of achieved names. Statistics have to be requested and read
 * successfully before an achievement can be queried, unlocked or stored. An unlock changes memory
 * only; StoreStatistics sends the full set to the ServiceHub and writes the file when the answer
 * is "success". Results reach the game through registered callbacks, which run from inside the
 * hub's answer.
 */
#include "platform/services/DesktopStore.h"

#include <map>
#include <set>

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/ServiceHub.h"
#include "platform/storage/AtomicFile.h"

namespace platform {
namespace {

// Display texts from the configuration; a text left out there stays empty.
struct AchievementDef {
    std::string name, desc;
};

// Without a desktopStore section the defaults hold: the client counts as initialised, the app id
// is 0 and, with no definitions, each achievement name is unknown.
class DesktopState : public EngineModule {
public:
    explicit DesktopState(Engine& e) : file(e.userDataDir() + "/desktop-store.json") {
        const Json& raw = e.project().raw;
        const Json* cfg = nullptr;
        if (raw.contains("config") && raw["config"].contains("services") &&
            raw["config"]["services"].contains("desktopStore"))
            cfg = &raw["config"]["services"]["desktopStore"];
        if (!cfg) return;
        // The key is set before each read so that a failure names the exact setting that is wrong.
        ReadContext ctx;
        ctx.file = e.project().dataRoot + "/project.json";
        if (cfg->contains("initialized")) {
            ctx.key = "config.services.desktopStore.initialized";
            Codec<bool>::Read(initialized, (*cfg)["initialized"], ctx);
        }
        if (cfg->contains("appId")) {
            ctx.key = "config.services.desktopStore.appId";
            Codec<uint64_t>::Read(appId, (*cfg)["appId"], ctx);
        }
        if (cfg->contains("achievements")) {
            const Json& a = (*cfg)["achievements"];
            ctx.key = "config.services.desktopStore.achievements";
            if (!a.is_object()) ctx.Fail("expected an object of achievement name to {\"name\", \"desc\"}");
            for (auto it = a.begin(); it != a.end(); ++it) {
                ctx.key = "config.services.desktopStore.achievements." + it.key();
                if (!it.value().is_object()) ctx.Fail("expected {\"name\", \"desc\"}");
                AchievementDef d;
                if (it.value().contains("name")) Codec<std::string>::Read(d.name, it.value()["name"], ctx);
                if (it.value().contains("desc")) Codec<std::string>::Read(d.desc, it.value()["desc"], ctx);
                defs[it.key()] = d;
            }
        }
    }
    std::string file;
    bool initialized = true;
    uint64_t appId = 0;
    // Keyed by the name the game passes in; a name missing here cannot be unlocked or queried.
    std::map<std::string, AchievementDef> defs;
    // Turns true after the first successful read and stays true, so a later failed request does
    // not block queries.
    bool statsValid = false;
    // Also holds names unlocked in memory that have not been written yet.
    std::set<std::string> achieved;    // as the store has them
    std::set<std::string> setUnstored; // set since the last store
    struct Callbacks {
        DesktopStore::StatsReceived received;
        DesktopStore::StatsStored stored;
        DesktopStore::AchievementStored achievement;
    };
    std::map<int, Callbacks> callbacks;
    // Incremented before use, so the first id is 1 and 0 can mean "not registered".
    int nextCallback = 0;

    std::set<std::string> ReadFile() {
        std::set<std::string> out;
        auto text = AtomicFile::Read(file);
        // No file means nothing was achieved yet, which is a valid start and not an error.
        if (!text) return out;
        ReadContext ctx;
        ctx.file = file;
        Json doc = ParseJson(*text, file);
        ctx.key = "achieved";
        if (!doc.is_object() || !doc.contains("achieved")) ctx.Fail("expected {\"achieved\": [names]}");
        std::vector<std::string> names;
        Codec<std::vector<std::string>>::Read(names, doc["achieved"], ctx);
        out.insert(names.begin(), names.end());
        return out;
    }
    // Since it walks a copy, a callback registered during the pass waits for the next one, and one
    // removed during the pass is still called in this one.
    template <class Fn> void Each(Fn&& fn) {
        auto copy = callbacks; // a callback may remove itself
        for (auto& [id, c] : copy)
            fn(c);
    }
};

[[maybe_unused]] const bool registered =
    ModuleRegistry::Add({"desktop store", ModuleOrder::DesktopStore,
                         [](Engine& e) { return std::make_unique<DesktopState>(e); }});

// Looks the state up afresh for the current engine; answers call it again instead of holding a
// reference from the time of the request.
DesktopState& D() {
    auto* d = Engine::Current().module<DesktopState>();
    if (!d) throw MissingReference("The desktop store client is not part of this build");
    return *d;
}

} // namespace

bool DesktopStore::initialized() {
    return D().initialized;
}
uint64_t DesktopStore::appId() {
    return D().appId;
}

// The return value says only that the request was accepted; the outcome comes through the received
// callbacks, for failures too.
bool DesktopStore::RequestStatistics() {
    auto& d = D();
    if (!d.initialized) return false;
    ServiceHub::Get().Request("desktopStore.requestStats", Json::object(), [](const std::string& s) {
        auto& d = D();
        StoreResult r = s == "success" ? StoreResult::OK : StoreResult::Fail;
        if (r == StoreResult::OK) {
            try {
                // The file's names replace the set as a whole. When reading throws, the assignment
                // does not happen, so the set and statsValid keep their earlier values.
                d.achieved = d.ReadFile();
                d.statsValid = true;
            } catch (const std::exception& e) {
                Debug::Error(std::string("Desktop store statistics unreadable: ") + e.what());
                r = StoreResult::Fail;
            }
        }
        d.Each([&](auto& c) {
            if (c.received) c.received(d.appId, r);
        });
    });
    return true;
}

bool DesktopStore::IsAchievementUnlocked(const std::string& name, bool* achieved) {
    auto& d = D();
    // On a false return *achieved is left untouched, so callers must check the result before using
    // it.
    if (!d.statsValid || !d.defs.count(name)) return false;
    if (achieved) *achieved = d.achieved.count(name) > 0;
    return true;
}

std::string DesktopStore::AchievementText(const std::string& name, const std::string& key) {
    auto& d = D();
    auto it = d.defs.find(name);
    if (!d.statsValid || it == d.defs.end()) return "";
    if (key == "name") return it->second.name;
    if (key == "desc") return it->second.desc;
    return "";
}

bool DesktopStore::UnlockAchievement(const std::string& name) {
    auto& d = D();
    // Emitted before the checks, so refused unlocks are traced as well.
    Trace::Emit("service.request", Json{{"kind", "desktopStore.setAchievement"}, {"name", name}});
    if (!d.statsValid || !d.defs.count(name)) return false;
    // Only a name new to the set is queued. Unlocking "a" twice returns true both times but queues
    // it once, and a name already in the file is not announced again.
    if (d.achieved.insert(name).second) d.setUnstored.insert(name);
    return true;
}

bool DesktopStore::StoreStatistics() {
    auto& d = D();
    if (!d.initialized || !d.statsValid) return false;
    // Both sets are copied because the answer comes later. Clearing the queue now, and not in the
    // answer, keeps names unlocked in between queued for the next store.
    std::set<std::string> sending = d.setUnstored;
    std::set<std::string> all = d.achieved;
    d.setUnstored.clear();
    ServiceHub::Get().Request(
        "desktopStore.storeStats", Json{{"achieved", all}}, [sending, all](const std::string& s) {
            auto& d = D();
            StoreResult r = s == "success"    ? StoreResult::OK
                            : s == "badInput" ? StoreResult::PartialValidationFailure
                                              : StoreResult::Fail;
            if (r == StoreResult::OK) {
                try {
                    // The whole set is written, not just the new names, since the file is
                    // replaced. A failed write turns the result into Fail before the callbacks
                    // hear of it.
                    AtomicFile::Write(d.file, Json{{"achieved", all}}.dump(2) + "\n");
                } catch (const std::exception& e) {
                    Debug::Error(std::string("Desktop store statistics not saved: ") + e.what());
                    r = StoreResult::Fail;
                }
            }
            if (r != StoreResult::OK) {
                // Not stored: the store's own states come back with the next statistics.
                try {
                    // A "badInput" answer comes here as well, so none of its names are kept. If
                    // this read fails too, the set stays as it is and the callbacks still get the
                    // failure.
                    d.achieved = d.ReadFile();
                } catch (const std::exception&) {
                }
            }
            d.Each([&](auto& c) {
                if (c.stored) c.stored(d.appId, r);
            });
            // The stored callbacks run first, then one achievement call per newly sent name. With
            // "a" stored earlier and "b" sent now, only "b" is announced.
            if (r == StoreResult::OK)
                for (const auto& name : sending)
                    d.Each([&](auto& c) {
                        if (c.achievement) c.achievement(d.appId, name);
                    });
        });
    return true;
}

int DesktopStore::AddCallbacks(StatsReceived received, StatsStored stored, AchievementStored achievement) {
    auto& d = D();
    int id = ++d.nextCallback;
    // Each of the three functions may be empty; the answers test them before calling.
    d.callbacks[id] = {std::move(received), std::move(stored), std::move(achievement)};
    return id;
}

void DesktopStore::RemoveCallbacks(int id) {
    D().callbacks.erase(id);
}

} // namespace platform
