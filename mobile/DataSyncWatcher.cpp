/*
 * Gathers save requests into at most one write per check. Raising the flag marks the progress
 * unsynced at once, and a routine later starts the write. The flag and the cached watcher live in
 * an engine module, not in the component, so they outlast a scene's watcher.
 */
#include "mobile/DataSyncWatcher.h"

#include <memory>

#include "mobile/ModuleOrder.h"
#include "mobile/SyncSavedGameData.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/EngineModule.h"
#include "platform/services/Application.h"

namespace Zorvik {

namespace {

// One engine is one run of the game: a new engine starts with no watcher and the flag down.
struct WatcherRun : platform::EngineModule {
    explicit WatcherRun(platform::Engine&) {}
    Ref<DataSyncWatcher> instance;
    bool flag = false;
};
// Initialising this constant registers the module; without it run() would throw.
const bool kRegistered =
    platform::ModuleRegistry::Add({"mobile.syncwatcher", GameModuleOrder::SyncWatcher,
                                   [](platform::Engine& e) { return std::make_unique<WatcherRun>(e); }});

WatcherRun& run() {
    auto* r = platform::Engine::Current().module<WatcherRun>();
    if (!r) throw platform::MissingReference("The sync watcher is not part of this build");
    return *r;
}

} // namespace

DataSyncWatcher::Flag& DataSyncWatcher::Flag::operator=(bool up) {
    // Lowering the flag leaves the unsynced mark alone, as a write has then only been asked for.
    if (up) SyncSavedGameData::markUnsynced();
    run().flag = up;
    return *this;
}

DataSyncWatcher::Flag::operator bool() const {
    return run().flag;
}

DataSyncWatcher* DataSyncWatcher::Instance() {
    Ref<DataSyncWatcher>& instance = run().instance;
    if (instance) return instance.get();
    if (GameObject* host = GameObject::Find(HOST_OBJ_NAME)) {
        auto* w = host->GetComponent<DataSyncWatcher>();
        // An existing host gets the component added, so no second object of that name is made.
        if (!w) w = host->AddComponent<DataSyncWatcher>();
        instance = Ref<DataSyncWatcher>(w);
        return w;
    }
    GameObject* host = GameObject::Create(HOST_OBJ_NAME);
    platform::KeepAcrossLoads(host);
    auto* w = host->AddComponent<DataSyncWatcher>();
    instance = Ref<DataSyncWatcher>(w);
    return w;
}

void DataSyncWatcher::OnEnabled() {
    // Ends the loop of an earlier enabling, so two never run side by side.
    StopAllRoutines();
    StartRoutine("_periodicallyCheckFlag");
}

Routine DataSyncWatcher::_periodicallyCheckFlag() {
    for (;;) {
        co_await WaitSeconds(CHECK_INTERVAL);
        // In the background the flag stays up: the first check after the return writes.
        if (shouldSync && !SyncSavedGameData::writingData() && !platform::Application::inBackground()) {
            // Lowered before the write begins: a request raised during the write stays up for a
            // later check.
            shouldSync = false;
            SyncSavedGameData::writeSavedGame();
        }
    }
}

bool DataSyncWatcher::ReadExtra(std::string_view path, platform::Json& out) const {
    if (path != "shouldSync") return Behaviour::ReadExtra(path, out);
    out = static_cast<bool>(shouldSync);
    return true;
}

// A value that is not a boolean is refused. Writing true goes through the flag's assignment, so it
// also marks the progress unsynced.
bool DataSyncWatcher::WriteExtra(std::string_view path, const platform::Json& value) {
    if (path != "shouldSync") return Behaviour::WriteExtra(path, value);
    if (!value.is_boolean()) return false;
    shouldSync = value.get<bool>();
    return true;
}

} // namespace Zorvik

PLATFORM_REGISTER(Zorvik::DataSyncWatcher, platform::Behaviour, ROUTINES(_periodicallyCheckFlag))
