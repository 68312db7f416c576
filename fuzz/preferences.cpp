// The preference file: any bytes are read as one. A LoadError is a refused file; an accepted one must
// come back the same after it is written out and read again.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/scene/Reflect.h"
#include "platform/storage/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::PreferenceStore::Values values;
    std::vector<std::string> bad;
    try {
        values = platform::PreferenceStore::Parse(text, "preferences.json", bad);
    } catch (const platform::LoadError&) {
        return 0;
    }
    const std::string written = platform::PreferenceStore::Text(values);
    std::vector<std::string> badAgain;
    FUZZ_ASSERT(platform::PreferenceStore::Parse(written, "preferences.json", badAgain) == values);
    FUZZ_ASSERT(badAgain.empty());
    return 0;
}
