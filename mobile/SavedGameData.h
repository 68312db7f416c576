#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/Prelude.h"
#include "platform/core/Bytes.h"

namespace Zorvik {

// The in-memory mirror of the progress held in the cloud saved game, its 79-byte little-endian record
// (version 10007) and its copy to and from the preference keys. The fields belong to the running engine:
// each engine is one run of the game and starts from the start values.
class SavedGameData {
public:
    static constexpr int TOTAL_LETTERS = 12;
    static constexpr int TOTAL_CHAPTERS = 7;
    static constexpr int TOTAL_CHECKPOINTS = 53;
    static constexpr int TOTAL_COINS = 26;
    static constexpr int INT32_BYTES = 4;
    static constexpr int BOOL_BYTES = 1;
    static constexpr int SINGLE_BYTES = 4;
    static constexpr int BYTE_MASK = 255;
    static constexpr int BUFFER_SIZE = 79;
    static constexpr int32_t RECORD_VERSION = 10007;
    // A loaded position beyond this in any axis is corrupt: no level reaches that far.
    static constexpr float MAX_COORDINATE = 1.0e6f;
    // The largest shard count or death counter: far beyond any real play, and small enough that the eight
    // death counters add up inside an int32. A loaded record above it is refused like a negative count.
    static constexpr int32_t MAX_COUNTER = 1000000;
    // A counter from outside (a preference key, a game field) brought into 0 to MAX_COUNTER.
    static int32_t boundedCounter(int64_t value);

    // Every field of the record, in record order.
    struct Fields {
        int32_t version = RECORD_VERSION;
        bool canload = false;
        Vector3 playerPos{0.f, 0.f, 0.f};
        int32_t coinCounter = 0;
        std::array<bool, TOTAL_CHAPTERS> chapterFlags{};
        std::array<bool, TOTAL_LETTERS> letterFlags{};
        bool moveTutorActivated = false;
        bool jumpTutorActivated = false;
        bool shootTutorActivated = false;
        bool grabTutorActivated = false;
        bool zapTutorActivated = false;
        bool metTuvo = false;
        bool haveTuvo = false;
        // The death statistics' mirrors; their keys and causes are in hero/DeathCause.h.
        int32_t deathFall = 0, deathImpale = 0, deathEaten = 0, deathBird = 0, deathSquash = 0, deathTuvo = 0,
                deathDrown = 0, deathFire = 0;
    };
    // The running engine's record (MissingReference when no engine runs).
    static Fields& fields();
    static const std::array<std::string, TOTAL_LETTERS> letterNames;

    // How a loaded record compares with what this build accepts.
    enum class RecordCheck {
        Valid,
        Malformed,    // absent or not exactly 79 bytes
        OlderVersion, // a version below ours: safe to replace
        NewerVersion, // written by a newer build: must not be replaced
        OutOfRange,   // right size and version, but a position or counter no game could produce
    };
    // Which record a merge took the continue position (canload and playerPos) from.
    enum class PositionFrom { Local, Loaded };
    static RecordCheck check(std::span<const uint8_t> data);
    // The version stored in a record of the right size, or 0.
    static int32_t recordVersion(std::span<const uint8_t> data);

    // The run's record buffer, refilled from the fields on every call.
    static const platform::Bytes& Bytes();
    // Takes a loaded record: true when it was valid and replaced every field; false with no field changed.
    static bool update(std::span<const uint8_t> data);
    // Folds a valid loaded record into the fields so that nothing either holds is lost: every flag is the
    // union, the shard count and each death counter the larger, and the continue position comes from the
    // record that is further on (the local one on a tie). False with no field changed when the record is
    // not valid.
    static bool merge(std::span<const uint8_t> data, PositionFrom* positionFrom = nullptr);
    // A new game: every field but version and playerPos cleared.
    static void reset();
    static void readRegistry();
    static void writeRegistry();
    static void unlockLetter(std::string_view name);
};

} // namespace Zorvik
