/*
 * Gives saved-game results one set of codes for the failure events, and a name for each in traces.
 */
#pragma once

namespace Zorvik::Services {

// Outcome of a saved-game request, as the game sees it.
enum class PlayServiceRequestStatus {
    // These numbers are not the service's: its success, 1, becomes 0 here, and its -4 becomes 4.
    Success = 0,
    Timeout = 1,
    InternalError = 2,
    AuthenticationError = 3,
    BadInput = 4,
    InvalidData = 5,
    // Raised by writes that cannot get an open save; _mapSavedGameRequestStatus never returns it.
    SaveIsClosed = 6,
    UnknownError = 7,
};

// The status's name, as traces show it.
constexpr const char* StatusName(PlayServiceRequestStatus s) {
    switch (s) {
    case PlayServiceRequestStatus::Success:
        return "Success";
    case PlayServiceRequestStatus::Timeout:
        return "Timeout";
    case PlayServiceRequestStatus::InternalError:
        return "InternalError";
    case PlayServiceRequestStatus::AuthenticationError:
        return "AuthenticationError";
    case PlayServiceRequestStatus::BadInput:
        return "BadInput";
    case PlayServiceRequestStatus::InvalidData:
        return "InvalidData";
    case PlayServiceRequestStatus::SaveIsClosed:
        return "SaveIsClosed";
    case PlayServiceRequestStatus::UnknownError:
        // Shares the final return, which also names a value outside the enum.
        break;
    }
    return "UnknownError";
}

} // namespace Zorvik::Services
