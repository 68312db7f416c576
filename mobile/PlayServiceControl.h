#pragma once
#include <map>
#include <string>
#include <vector>

#include "mobile/PlayServiceRequestStatus.h"
#include "platform/core/Bytes.h"
#include "platform/core/Event.h"

namespace Zorvik::Services {

struct AchievementDescription {
    std::string id;
    double percentCompleted = 0; // 0 to 100
};

// The one place the game talks to the mobile game service through. Requests return at once; results
// come in a later frame as the static events. Every request gives up after a real-time limit, so a
// service that never answers cannot keep anyone waiting; a result arriving after that is ignored.
class PlayServiceControl {
public:
    using CallbackNoArg = platform::Event<>;
    using CallbackBytes = platform::Event<const platform::Bytes&>;
    using CallbackObjects = platform::Event<const std::vector<AchievementDescription>&>;
    using CallbackError = platform::Event<PlayServiceRequestStatus>;

    static CallbackNoArg OnSignedIn;
    static CallbackNoArg OnFailedToSignIn;
    static CallbackNoArg OnSignedOut;
    static CallbackNoArg OnUnlockedAchievement;
    static CallbackNoArg OnFailedToUnlockAchievement;
    static CallbackNoArg OnIncrementedAchievement;
    static CallbackNoArg OnFailedToIncrementAchievement;
    static CallbackObjects OnLoadedAchievements;
    static CallbackNoArg OnFailedToLoadAchievements;
    static CallbackNoArg OnOpenedGame;
    static CallbackError OnFailedToOpenGame;
    static CallbackBytes OnReadBinarySave;
    static CallbackError OnFailedToReadBinarySave;
    static CallbackNoArg OnWrittenBinarySave;
    static CallbackError OnFailedToWriteBinarySave;

    static void initialize();
    static void signIn();
    static void signOut();
    static bool SignedIn();
    static void unlockAchievement(const std::string& id);
    static void incrementAchievement(const std::string& id, int amount);
    static void loadAchievements();
    static float getAchievementProgress(const std::string& id);
    static void showAchievementUI();
    static void openGame(const std::string& gameName);
    static void readBinarySave();
    static void writeBinarySave(const platform::Bytes& data);
    // Whether a saved game was opened and is still open.
    static bool isSaveOpen();

    // The service's request status (1 success, -1 to -4 the known failures) as the game's status.
    static PlayServiceRequestStatus _mapSavedGameRequestStatus(int serviceStatus);

    // Real seconds a request may take: "services.requestTimeout" under the project's "config", 15 unless set.
    static double requestTimeout();
    // Fails every request whose time ran out; the frame loop calls it once a frame.
    static void expireRequests();
};

} // namespace Zorvik::Services
