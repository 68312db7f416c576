#include "mobile/DataSyncWatcher.h"

#include <memory>

#include "mobile/SyncSavedGameData.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/EngineModule.h"
#include "platform/services/Application.h"

namespace Zorvik {

Ref<DataSyncWatcher> DataSyncWatcher::_instance;
bool DataSyncWatcher::_flag = false;

namespace {

struct WatcherRun : platform::EngineModule {
    explicit WatcherRun(platform::Engine&) { DataSyncWatcher::resetForNewRun(); }
};
const bool kRegistered = platform::ModuleRegistry::Add(
    {"mobile.syncwatcher", 901, [](platform::Engine& e) { return std::make_unique<WatcherRun>(e); }});

} // namespace

DataSyncWatcher::Flag& DataSyncWatcher::Flag::operator=(bool up) {
    if (up) SyncSavedGameData::markUnsynced();
    _flag = up;
    return *this;
}

DataSyncWatcher::Flag::operator bool() const {
    return _flag;
}

DataSyncWatcher* DataSyncWatcher::Instance() {
    if (_instance) return _instance.get();
    if (GameObject* host = GameObject::Find(HOST_OBJ_NAME)) {
        auto* w = host->GetComponent<DataSyncWatcher>();
        if (!w) w = host->AddComponent<DataSyncWatcher>();
        _instance = Ref<DataSyncWatcher>(w);
        return w;
    }
    GameObject* host = GameObject::Create(HOST_OBJ_NAME);
    platform::KeepAcrossLoads(host);
    auto* w = host->AddComponent<DataSyncWatcher>();
    _instance = Ref<DataSyncWatcher>(w);
    return w;
}

void DataSyncWatcher::OnEnabled() {
    StopAllRoutines();
    StartRoutine("_periodicallyCheckFlag");
}

Routine DataSyncWatcher::_periodicallyCheckFlag() {
    for (;;) {
        co_await WaitSeconds(CHECK_INTERVAL);
        // In the background the flag stays up: the first check after the return writes.
        if (shouldSync && !SyncSavedGameData::writingData && !platform::Application::inBackground()) {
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

bool DataSyncWatcher::WriteExtra(std::string_view path, const platform::Json& value) {
    if (path != "shouldSync") return Behaviour::WriteExtra(path, value);
    if (!value.is_boolean()) return false;
    shouldSync = value.get<bool>();
    return true;
}

void DataSyncWatcher::resetForNewRun() {
    _instance = Ref<DataSyncWatcher>();
    _flag = false;
}

} // namespace Zorvik

PLATFORM_REGISTER(Zorvik::DataSyncWatcher, platform::Behaviour, ROUTINES(_periodicallyCheckFlag))
