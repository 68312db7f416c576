#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Request statuses of the mobile game service.
enum class GameServiceStatus : int {
    Success = 1,
    Timeout = -1,
    InternalError = -2,
    AuthenticationError = -3,
    BadInput = -4,
    Failure = -5, // any other error
};

struct GameServiceConfig {
    bool savedGames = false;
};

struct AchievementProgress {
    std::string id;
    double percentCompleted = 0;
};

enum class SavedGameSource { CacheOrNetwork, NetworkOnly };
enum class ConflictPolicy { KeepEarlier };

// An opened saved game. Committing closes it; a copy shares the open state.
class SavedGameHandle {
public:
    SavedGameHandle() = default;
    bool isOpen() const { return state_ && state_->open; }
    const std::string& name() const;
    const std::string& description() const;

private:
    friend class GameService;
    struct State {
        std::string name;
        std::string description;
        uint64_t version = 0; // the stored version this handle was opened on
        bool open = true;
    };
    std::shared_ptr<State> state_;
};

// The mobile game service stand-in: a local player, achievements and saved games kept as files in the
// user data directory. Every request answers in a later frame (see ServiceHub) with the scripted
// outcome of its kind: "gameService.signIn", ".unlock", ".increment", ".loadAchievements", ".open",
// ".read", ".commit".
class GameService {
public:
    // Once per run; later calls change nothing.
    static void Initialize(const GameServiceConfig& config);
    static bool initialized();
    static const GameServiceConfig& config();
    // Makes the service the engine's active social platform (recorded).
    static void Activate();

    static void Authenticate(std::function<void(bool success)> done);
    static bool signedIn();
    static std::string userId();
    static void SignOut();

    // Progress 100 unlocks; an unlocked achievement stays unlocked.
    static void ReportProgress(const std::string& id, double progress,
                               std::function<void(bool success)> done);
    // Adds steps; the percentage is the steps, at most 100.
    static void Increment(const std::string& id, int steps, std::function<void(bool success)> done);
    static void LoadAchievements(std::function<void(std::vector<AchievementProgress>)> done);
    static void ShowAchievementsScreen();

    // A success hands back an open handle, or a closed one when the open is scripted "closedHandle".
    static void OpenSavedGame(const std::string& name, SavedGameSource source, ConflictPolicy policy,
                              std::function<void(GameServiceStatus, SavedGameHandle)> done);
    // The saved game's bytes (empty for one never written).
    static void ReadSavedGame(const SavedGameHandle& handle,
                              std::function<void(GameServiceStatus, std::vector<uint8_t>)> done);
    // Commits new bytes with a description and closes the handle. A handle opened before another commit
    // of the same saved game conflicts: the earlier stored version is kept and this one is dropped. A
    // handle that is closed, or was never opened, stores nothing and is answered BadInput.
    static void CommitSavedGame(const SavedGameHandle& handle, const std::string& description,
                                const std::vector<uint8_t>& bytes,
                                std::function<void(GameServiceStatus, SavedGameHandle)> done);

    // The file a saved game lives in.
    static std::string SavedGamePath(const std::string& name);
};

} // namespace platform
