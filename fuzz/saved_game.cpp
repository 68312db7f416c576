// The saved-game record: any bytes are offered as a loaded record. It is taken exactly when it checks
// valid; a refused one changes nothing; a taken one is written back as a valid record and survives the
// copy to the preference keys and back.
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "mobile/SavedGameData.h"

using Zorvik::SavedGameData;

namespace {
// The preference keys need one; never destroyed, as exit order would make it outlive the registries.
platform::Engine* g_engine = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_engine = fuzz::MakeEngine().release();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> record(data, size);
    SavedGameData::fields() = {};
    const std::vector<uint8_t> before = SavedGameData::Bytes();
    const bool valid = SavedGameData::check(record) == SavedGameData::RecordCheck::Valid;
    const bool taken = SavedGameData::update(record);
    FUZZ_ASSERT(taken == valid);
    if (!taken) {
        FUZZ_ASSERT(SavedGameData::Bytes() == before);
        return 0;
    }
    const std::vector<uint8_t> after = SavedGameData::Bytes();
    FUZZ_ASSERT(SavedGameData::check(after) == SavedGameData::RecordCheck::Valid);
    SavedGameData::writeRegistry();
    SavedGameData::reset();
    SavedGameData::readRegistry();
    FUZZ_ASSERT(SavedGameData::Bytes() == after);
    return 0;
}
