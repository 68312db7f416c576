#pragma once
// A level-sized scene for the frame and render benchmarks: the demo level (the hero with his probes and
// camera, the dog, the zones) with platforms overhead along its length, crates resting on them and trigger
// zones, some of them probes watching for the hero, others for anything, as a level has them.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "SourceDir.h"
#include "platform/core/JsonRead.h"
#include "platform/runtime/Engine.h"

namespace bench {

inline platform::Json LevelScene(int platforms = 255, int crates = 85, int zones = 85) {
    const std::string path = std::string(CORVEL_SOURCE_DIR) + "/data/scenes/demo.json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    platform::Json doc = platform::ParseJson(text.str(), path);
    platform::Json& objects = doc["objects"];
    auto cube = [](float r, float g, float b) {
        return platform::Json{
            {"type", "MeshRenderer"}, {"shape", "cube"}, {"materials", {{{"color", {r, g, b, 1}}}}}};
    };
    // Platforms from behind the start to far beyond the pit, at three heights above the hero's run.
    for (int i = 0; i < platforms; ++i) {
        const float x = -30.f + static_cast<float>(i) * 1.5f, y = 4.f + static_cast<float>(i % 3) * 2.5f;
        objects.push_back({{"name", "Platform" + std::to_string(i)},
                           {"position", {x, y, 0}},
                           {"scale", {1.2, 0.5, 4}},
                           {"components", {{{"type", "BoxCollider"}}, cube(0.45f, 0.4f, 0.35f)}}});
    }
    for (int i = 0; i < crates; ++i) {
        const int on = i * 3 % platforms;
        const float x = -30.f + static_cast<float>(on) * 1.5f,
                    y = 4.f + static_cast<float>(on % 3) * 2.5f + 0.65f;
        objects.push_back({{"name", "Crate" + std::to_string(i)},
                           {"tag", "Pushable"},
                           {"position", {x, y, 0}},
                           {"components",
                            {{{"type", "Rigidbody"}, {"constraints", 56}},
                             {{"type", "BoxCollider"}, {"size", {0.8, 0.8, 0.8}}},
                             cube(0.7f, 0.5f, 0.2f)}}});
    }
    // Zones along the run that probe for the hero, and zones around crates that probe for anything.
    for (int i = 0; i < zones; ++i) {
        const bool hero = i % 2 == 0;
        const int on = i * 3 % platforms;
        const float x = hero ? -10.f + static_cast<float>(i) * 1.25f : -30.f + static_cast<float>(on) * 1.5f;
        const float y = hero ? 1.f : 4.f + static_cast<float>(on % 3) * 2.5f + 0.65f;
        platform::Json tags = hero ? platform::Json::array({"Player"}) : platform::Json::array();
        objects.push_back({{"name", "Zone" + std::to_string(i)},
                           {"position", {x, y, 0}},
                           {"components",
                            {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 3, 4}}},
                             {{"type", "TriggerParent"}, {"tagsToCheck", tags}}}}});
    }
    return doc;
}

// What the user data directory holds (names, sizes and times), to tell that nothing was written.
inline std::map<std::string, std::tuple<uintmax_t, std::filesystem::file_time_type>>
DataFiles(const std::string& dir) {
    std::map<std::string, std::tuple<uintmax_t, std::filesystem::file_time_type>> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        out[it->path().string()] = {it->file_size(ec), it->last_write_time(ec)};
    }
    return out;
}

} // namespace bench
