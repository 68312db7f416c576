#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class StoreResult { OK, PartialValidationFailure, Fail };

// The desktop store client stand-in: the current user's statistics and achievements, kept in the user
// data directory. Requests answer through the callbacks in a later frame ("desktopStore.requestStats",
// "desktopStore.storeStats"; a scripted "badInput" stores as a partial validation failure). Identifiers
// and the achievements' display texts are configuration values (config "services.desktopStore").
class DesktopStore {
public:
    using StatsReceived = std::function<void(uint64_t gameId, StoreResult result)>;
    using StatsStored = std::function<void(uint64_t gameId, StoreResult result)>;
    using AchievementStored = std::function<void(uint64_t gameId, const std::string& name)>;

    static bool initialized();
    static uint64_t appId();
    // Accepted when the client is initialised; the statistics arrive through the received callback.
    static bool RequestStatistics();
    // False until the statistics arrived, or for an unknown name.
    static bool IsAchievementUnlocked(const std::string& name, bool* achieved);
    // "name" or "desc"; "" when unknown.
    static std::string AchievementText(const std::string& name, const std::string& key);
    static bool UnlockAchievement(const std::string& name);
    // Accepted once statistics arrived; the stored and achievement-stored callbacks follow.
    static bool StoreStatistics();

    // Registration; returns an id for RemoveCallbacks. A component registers when enabled.
    static int AddCallbacks(StatsReceived received, StatsStored stored, AchievementStored achievement);
    static void RemoveCallbacks(int id);
};

} // namespace platform
