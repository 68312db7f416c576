// The scene loader's fuzz seed of the demo level is the demo level as it stands, so the fuzzer starts
// from every kind of object the game's scenes hold today.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SourceDir.h"

namespace {

std::string Read(const std::string& relative) {
    std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in) << relative;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FuzzSeeds, TheSceneLoadersDemoSeedIsTheDemoLevel) {
    EXPECT_TRUE(Read("fuzz/corpus/scene_loader/demo.json") == Read("data/scenes/demo.json"))
        << "copy data/scenes/demo.json to fuzz/corpus/scene_loader/demo.json";
}

} // namespace
