#pragma once
// The hero's test level (HeroScene) with what the hazards and checkpoints need: the hero probe
// "raycastDetector" as a trigger on his body, his hit points, the death statistics on "GUIDeaths", and any
// extra objects a test adds. Each world is a run of its own: its saved-game record, sync flag and service
// state start afresh.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Trace.h"
#include "platform/testing/World.h"
#include "tests/hero/HeroScene.h"

namespace hazardtest {

struct Options {
    herotest::SceneOptions hero;
    bool health = true;
    std::string health_json = R"({"type": "Health", "loadDelay": 2, "respawn": true})";
    bool guiDeaths = true;
    std::string extra; // more objects, as a JSON array text
};

inline std::string Scene(const Options& o = {}) {
    platform::Json s = platform::Json::parse(herotest::HeroScene(o.hero));
    platform::Json& objects = s["objects"];
    for (auto& ob : objects) {
        if (ob["name"] != "Player") continue;
        ob["children"].push_back(
            platform::Json::parse(R"({"name": "raycastDetector", "tag": "raycastDetector",
            "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]})"));
        if (o.health) ob["components"].push_back(platform::Json::parse(o.health_json));
    }
    if (o.guiDeaths)
        objects.push_back(
            platform::Json::parse(R"({"name": "GUIDeaths", "components": [{"type": "GUIDeaths"}]})"));
    if (!o.extra.empty())
        for (auto& e : platform::Json::parse(o.extra))
            objects.push_back(e);
    return s.dump();
}

class Fresh : public ::testing::Test {};

// The usage events of one name, in order.
inline std::vector<platform::Json> Analytics(const platform::testing::World& w, const std::string& name) {
    std::vector<platform::Json> out;
    for (const auto& e : w.Events("analytics"))
        if (e.data["name"] == name) out.push_back(e.data["values"]);
    return out;
}

inline int OneShots(const platform::testing::World& w, const std::string& path) {
    int n = 0;
    for (const auto& e : w.Events("audio.oneshot"))
        if (e.data["path"] == path) ++n;
    return n;
}

} // namespace hazardtest
