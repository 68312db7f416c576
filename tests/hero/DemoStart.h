#pragma once
// The demo level started as a continue from its first checkpoint, so the hero has control from the first
// frame: a fresh data directory would make it a new game, which opens with the intro fall.
#include <memory>
#include <string>

#include "SourceDir.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/World.h"

namespace herotest {

// A level of data/scenes/ started as a continue at (x, 1, 0), as if saved there.
inline std::unique_ptr<platform::testing::World> LevelFrom(const std::string& sceneFile, float x) {
    auto w = std::make_unique<platform::testing::World>();
    platform::Preferences::SetInt("canload", 1);
    platform::Preferences::SetInt("loadChapter", -1);
    platform::Preferences::SetFloat("x", x);
    platform::Preferences::SetFloat("y", 1);
    platform::Preferences::SetFloat("z", 0);
    w->LoadFile(std::string(CORVEL_SOURCE_DIR) + "/data/scenes/" + sceneFile);
    return w;
}

inline std::unique_ptr<platform::testing::World> DemoFromItsStart() {
    return LevelFrom("demo.json", 0);
}

// The puzzle level, started as a continue at x.
inline std::unique_ptr<platform::testing::World> PuzzlesFrom(float x) {
    return LevelFrom("puzzles.json", x);
}

// The creatures level, started as a continue at x.
inline std::unique_ptr<platform::testing::World> CreaturesFrom(float x) {
    return LevelFrom("creatures.json", x);
}

// The first boss's level and the pond's, started as a continue at x.
inline std::unique_ptr<platform::testing::World> BossOneFrom(float x) {
    return LevelFrom("boss-one.json", x);
}
inline std::unique_ptr<platform::testing::World> PondFrom(float x) {
    return LevelFrom("pond.json", x);
}

} // namespace herotest
