#pragma once
// What the fuzz targets share: a private data directory and a fresh engine on it for each input, so
// that no input sees what an earlier one left behind.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/runtime/Engine.h"

namespace fuzz {

// Made once and never destroyed, so that the exit handler that removes it can still read it.
inline const std::string& DataDir() {
    static const std::string* dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "corvel-fuzz-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        auto* d = new std::string(t);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(DataDir(), ec);
        });
        return d;
    }();
    return *dir;
}

inline std::unique_ptr<platform::Engine> MakeEngine() {
    platform::EngineOptions o;
    o.userDataDir = DataDir();
    return std::make_unique<platform::Engine>(o);
}

// Empties the data directory once an input's engine is gone.
inline void ClearDataDir() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// A broken promise of the code under test: libFuzzer reports the input.
#define FUZZ_ASSERT(cond)                                                                                    \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, #cond);                    \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

} // namespace fuzz
