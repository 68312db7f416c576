#pragma once

namespace Zorvik::Services {

// Outcome of a saved-game request, as the game sees it.
enum class PlayServiceRequestStatus {
    Success = 0,
    Timeout = 1,
    InternalError = 2,
    AuthenticationError = 3,
    BadInput = 4,
    InvalidData = 5,
    SaveIsClosed = 6,
    UnknownError = 7,
};

} // namespace Zorvik::Services
