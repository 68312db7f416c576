#include "mobile/SyncSavedGameData.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "mobile/DataSyncWatcher.h"
#include "mobile/ModuleOrder.h"
#include "mobile/PlayServiceControl.h"
#include "mobile/SavedGameData.h"
#include "platform/core/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/EngineModule.h"
#include "platform/storage/Preferences.h"

namespace Zorvik {

using Services::PlayServiceControl;
using Services::PlayServiceRequestStatus;

SyncSavedGameData::CallbackNoArg SyncSavedGameData::OnLoadedData;
SyncSavedGameData::CallbackResult SyncSavedGameData::OnFailedToLoadData;
SyncSavedGameData::CallbackResult SyncSavedGameData::OnFailedToWriteData;

namespace {

// One engine is one run of the game: a new engine starts with no load, no write and no change.
struct SyncRun : platform::EngineModule {
    explicit SyncRun(platform::Engine&) {}
    bool loadedData = false;
    bool writingData = false;
    bool loadingSavedGame = false;
    bool cloudReadOnly = false;
    uint64_t changeCount = 0;        // raises of the sync flag in this run
    uint64_t writingChangeCount = 0; // the raise count the write in flight carries
    uint64_t resetChangeCount = 0;   // the raise count of this run's last reset (0: none or earlier)
    // Made once, at first use: a second load must not double every request.
    std::vector<platform::Subscription> subscriptions;
};
const bool kRegistered = platform::ModuleRegistry::Add(
    {"mobile.sync", GameModuleOrder::Sync, [](platform::Engine& e) { return std::make_unique<SyncRun>(e); }});

SyncRun& run() {
    auto* r = platform::Engine::Current().module<SyncRun>();
    if (!r) throw platform::MissingReference("The saved-game sync is not part of this build");
    return *r;
}

// What the sync made of each answer: records taken, merged or refused, writes done or refused.
void trace(const char* what, platform::Json data = platform::Json::object()) {
    data["decision"] = what;
    platform::Trace::Emit("savedgame.sync", std::move(data));
}

void writeRefused(PlayServiceRequestStatus status, const char* why) {
    trace("writeRefused", {{"status", Services::StatusName(status)}, {"why", why}});
    SyncSavedGameData::OnFailedToWriteData.Raise(status);
}

const char* checkName(SavedGameData::RecordCheck c) {
    switch (c) {
    case SavedGameData::RecordCheck::Malformed:
        return "not a 79-byte record";
    case SavedGameData::RecordCheck::OlderVersion:
        return "older version";
    case SavedGameData::RecordCheck::OutOfRange:
        return "value out of range";
    case SavedGameData::RecordCheck::NewerVersion:
        return "newer version";
    case SavedGameData::RecordCheck::Valid:
        break;
    }
    return "valid";
}

} // namespace

void SyncSavedGameData::_subscribe() {
    auto& s = run().subscriptions;
    if (!s.empty()) return;
    // Load results and write results go to separate handlers, so a failed write never ends a load and
    // a write's result is seen whether or not a load was ever started.
    s.push_back(PlayServiceControl::OnSignedIn.Subscribe([] { _onSignedIn(); }));
    s.push_back(PlayServiceControl::OnFailedToSignIn.Subscribe([] { _onFailedToSignIn(); }));
    s.push_back(PlayServiceControl::OnOpenedGame.Subscribe([] { _onOpenedGame(); }));
    s.push_back(PlayServiceControl::OnFailedToOpenGame.Subscribe(
        [](PlayServiceRequestStatus st) { _onLoadFailed(st); }));
    s.push_back(PlayServiceControl::OnReadBinarySave.Subscribe(
        [](const platform::Bytes& d) { _onReadBinarySave(d); }));
    s.push_back(PlayServiceControl::OnFailedToReadBinarySave.Subscribe(
        [](PlayServiceRequestStatus st) { _onLoadFailed(st); }));
    s.push_back(PlayServiceControl::OnWrittenBinarySave.Subscribe([] { _onWrittenBinarySave(); }));
    s.push_back(PlayServiceControl::OnFailedToWriteBinarySave.Subscribe(
        [](PlayServiceRequestStatus st) { _onWriteFailed(st); }));
}

void SyncSavedGameData::loadSavedGame() {
    // One load at a time: a second call while one is under way would only repeat its requests.
    SyncRun& r = run();
    if (r.loadedData || r.loadingSavedGame) return;
    _subscribe();
    r.loadingSavedGame = true;
    PlayServiceControl::initialize();
    if (PlayServiceControl::SignedIn())
        _onSignedIn();
    else
        PlayServiceControl::signIn();
}

void SyncSavedGameData::_onSignedIn() {
    if (run().loadingSavedGame) PlayServiceControl::openGame(SAVED_GAME_NAME);
}

void SyncSavedGameData::_onFailedToSignIn() {
    _onLoadFailed(PlayServiceRequestStatus::UnknownError);
}

void SyncSavedGameData::_onOpenedGame() {
    if (!run().loadingSavedGame) return;
    // A handle that is closed already cannot be read; without this the load would wait for ever.
    if (!PlayServiceControl::isSaveOpen()) {
        _onLoadFailed(PlayServiceRequestStatus::SaveIsClosed);
        return;
    }
    PlayServiceControl::readBinarySave();
}

void SyncSavedGameData::_onReadBinarySave(const platform::Bytes& data) {
    SyncRun& r = run();
    if (!r.loadingSavedGame) return;
    r.loadingSavedGame = false;
    r.loadedData = true;
    using Check = SavedGameData::RecordCheck;
    const Check check = SavedGameData::check(data);
    if (check == Check::NewerVersion) {
        // A newer build's progress: keep it intact for that build.
        r.cloudReadOnly = true;
        trace("cloudReadOnly", {{"version", SavedGameData::recordVersion(data)}});
        OnFailedToLoadData.Raise(PlayServiceRequestStatus::InvalidData);
        return;
    }
    if (check != Check::Valid) {
        trace("cloudRejected", {{"why", checkName(check)}, {"size", data.size()}});
        // Nothing in the cloud worth keeping: progress not yet there goes up over it.
        if (unsynced()) DataSyncWatcher::Instance()->shouldSync = true;
        OnFailedToLoadData.Raise(PlayServiceRequestStatus::InvalidData);
        return;
    }
    if (resetPending()) {
        // The player wiped the progress the cloud still holds: the wiped record goes up over it.
        DataSyncWatcher::Instance()->shouldSync = true;
        trace("cloudReplaced", {{"coins", SavedGameData::fields().coinCounter}});
        OnLoadedData.Raise();
        return;
    }
    if (!unsynced()) {
        SavedGameData::update(data);
        trace("cloudTaken");
        OnLoadedData.Raise();
        return;
    }
    // Both sides may hold progress the other lacks: keep all of it, here and in the cloud.
    const platform::Bytes before = SavedGameData::Bytes();
    SavedGameData::PositionFrom from = SavedGameData::PositionFrom::Local;
    SavedGameData::merge(data, &from);
    SavedGameData::writeRegistry();
    DataSyncWatcher::Instance()->shouldSync = true;
    trace("merged", {{"position", from == SavedGameData::PositionFrom::Local ? "local" : "cloud"},
                     {"localChanged", SavedGameData::Bytes() != before},
                     {"coins", SavedGameData::fields().coinCounter}});
    OnLoadedData.Raise();
}

void SyncSavedGameData::_onLoadFailed(PlayServiceRequestStatus status) {
    SyncRun& r = run();
    if (!r.loadingSavedGame) return;
    r.loadingSavedGame = false;
    trace("loadFailed", {{"status", Services::StatusName(status)}});
    OnFailedToLoadData.Raise(status);
}

void SyncSavedGameData::writeSavedGame() {
    _subscribe();
    SyncRun& r = run();
    if (!r.loadedData) {
        // Committing before the cloud was read could put a fresh device's empty record over the
        // player's progress; the change stays marked and is written once the read is done.
        writeRefused(PlayServiceRequestStatus::SaveIsClosed, "cloud not read yet");
        return;
    }
    if (r.cloudReadOnly) {
        writeRefused(PlayServiceRequestStatus::InvalidData, "cloud holds a newer version");
        return;
    }
    r.writingData = true;
    r.writingChangeCount = r.changeCount;
    PlayServiceControl::writeBinarySave(SavedGameData::Bytes());
}

void SyncSavedGameData::_onWrittenBinarySave() {
    SyncRun& r = run();
    if (!r.writingData) return;
    r.writingData = false;
    trace("written", {{"current", r.changeCount == r.writingChangeCount}});
    // Only the state that was committed counts as synced: a raise during the write keeps the mark.
    if (r.changeCount == r.writingChangeCount) platform::Preferences::DeleteKey(UNSYNCED_KEY);
    // Only a commit begun after the reset carries it; one from an earlier run is in every commit of this.
    if (r.writingChangeCount >= r.resetChangeCount && resetPending()) {
        platform::Preferences::DeleteKey(RESET_KEY);
        trace("resetWritten");
    }
}

void SyncSavedGameData::_onWriteFailed(PlayServiceRequestStatus status) {
    SyncRun& r = run();
    if (!r.writingData) return;
    r.writingData = false;
    trace("writeFailed", {{"status", Services::StatusName(status)}});
    OnFailedToWriteData.Raise(status);
}

void SyncSavedGameData::markUnsynced() {
    ++run().changeCount;
    platform::Preferences::SetInt(UNSYNCED_KEY, 1);
}

bool SyncSavedGameData::unsynced() {
    return platform::Preferences::GetInt(UNSYNCED_KEY, 0) == 1;
}

void SyncSavedGameData::markReset() {
    markUnsynced();
    run().resetChangeCount = run().changeCount;
    platform::Preferences::SetInt(RESET_KEY, 1);
}

bool SyncSavedGameData::resetPending() {
    return platform::Preferences::GetInt(RESET_KEY, 0) == 1;
}

bool SyncSavedGameData::loadedData() {
    return run().loadedData;
}

bool SyncSavedGameData::writingData() {
    return run().writingData;
}

bool SyncSavedGameData::cloudReadOnly() {
    return run().cloudReadOnly;
}

} // namespace Zorvik
