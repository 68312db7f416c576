#pragma once
#include "platform/Prelude.h"

namespace Zorvik {

// Holds the sync flag and, once a second of game time, has the record written when the flag is up, no
// write is in flight and the application is not in the background. While the game is paused the second
// never runs out, and in the background the check passes, so nothing is written then; the unsynced mark
// keeps such progress safe until the next write.
class DataSyncWatcher : public Behaviour {
public:
    // The sync flag. Its state is shared by every watcher of the run, so a flag raised on a watcher that
    // goes with its scene is still acted on by the next one; raising it marks the progress as not in the
    // cloud.
    class Flag {
    public:
        Flag& operator=(bool up);
        operator bool() const;
        Flag() = default;
        Flag(const Flag&) = delete;
        Flag& operator=(const Flag&) = delete;
    };

    Flag shouldSync;

    static constexpr float CHECK_INTERVAL = 1.0f;
    static constexpr const char* HOST_OBJ_NAME = "DataSyncWatcher";

    // The watcher: the one found or made before while it lives, else the one on the scene object
    // "DataSyncWatcher", else a new object of that name kept across scene loads.
    static DataSyncWatcher* Instance();

    void OnEnabled() override;
    Routine _periodicallyCheckFlag();

    bool ReadExtra(std::string_view path, platform::Json& out) const override;
    bool WriteExtra(std::string_view path, const platform::Json& value) override;
};

} // namespace Zorvik
