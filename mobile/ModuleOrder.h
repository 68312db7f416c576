#pragma once
#include "platform/runtime/ModuleOrder.h"

namespace Zorvik {

// The game's engine modules, after the platform's, in the order the engine runs them.
struct GameModuleOrder {
    enum : int {
        Record = platform::ModuleOrder::Game,
        Sync,
        SyncWatcher,
        PlayServices,
        OnScreenLog,
    };
};

} // namespace Zorvik
