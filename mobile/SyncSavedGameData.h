#pragma once
#include "mobile/PlayServiceRequestStatus.h"
#include "platform/core/Bytes.h"
#include "platform/core/Event.h"

namespace Zorvik {

// Moves the saved-game record to and from the cloud saved game: one load per run at the title, and
// every write the sync watcher asks for.
//
// Progress that has not reached the cloud is marked in its own preference key, UNSYNCED_KEY, from the
// moment the sync flag is raised until a commit of that state succeeds. While it is marked the cloud
// copy never replaces the local one: a valid cloud record is merged with it (SavedGameData::merge), the
// merge is stored in the keys and written up. Progress wiped on purpose (a new game) is marked too, in
// RESET_KEY, until a commit made after the wipe succeeds: while it is marked a valid cloud record is
// replaced by the local one, never merged into it, so the wiped progress cannot come back. Nothing is
// committed before the cloud was read in the run, and a cloud record from a newer build is never
// overwritten. Each decision is traced ("savedgame.sync").
class SyncSavedGameData {
public:
    using CallbackNoArg = platform::Event<>;
    using CallbackResult = platform::Event<Services::PlayServiceRequestStatus>;

    static constexpr const char* SAVED_GAME_NAME = "QDR_SavedGame";
    static constexpr const char* UNSYNCED_KEY = "SavedGameUnsynced";
    static constexpr const char* RESET_KEY = "SavedGameReset";

    // The cloud record was read in this run (taken, merged or refused).
    static bool loadedData();
    // A commit asked for by writeSavedGame has not answered yet.
    static bool writingData();

    // The cloud record was read and taken: as it stands, merged with local progress not yet in it, or
    // replaced by a local record that was wiped since.
    static CallbackNoArg OnLoadedData;
    // The load ended without taking a cloud record.
    static CallbackResult OnFailedToLoadData;
    static CallbackResult OnFailedToWriteData;

    static void loadSavedGame();
    static void writeSavedGame();

    // Called whenever the sync flag goes up: the current progress is not in the cloud yet.
    static void markUnsynced();
    static bool unsynced();
    // The record was just wiped (reset) on purpose: marks it unsynced and, until a commit made from now
    // on succeeds, makes the local record replace the cloud's instead of merging with it. Call it after
    // the preference keys were deleted.
    static void markReset();
    static bool resetPending();
    // A newer build's record was read: commits are refused for the rest of the run.
    static bool cloudReadOnly();

private:
    static void _subscribe();
    static void _onSignedIn();
    static void _onFailedToSignIn();
    static void _onOpenedGame();
    static void _onReadBinarySave(const platform::Bytes& data);
    static void _onLoadFailed(Services::PlayServiceRequestStatus status);
    static void _onWrittenBinarySave();
    static void _onWriteFailed(Services::PlayServiceRequestStatus status);
};

} // namespace Zorvik
