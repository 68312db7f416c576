#pragma once
// The hero's test level (HeroScene) with what the hazards and checkpoints need: the hero probe
// "raycastDetector" as a trigger on his body, his hit points, the death statistics on "GUIDeaths", and any
// extra objects a test adds; and the fixture that builds it. Each world is a run of its own: its saved-game
// record, sync flag and service state start afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hero/GUIDeaths.h"
#include "hero/lifeControl.h"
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
        // The hero's hit points, as the test sets them, in place of the plain ones.
        auto& cs = ob["components"];
        cs.erase(std::remove_if(cs.begin(), cs.end(),
                                [](const platform::Json& c) { return c["type"] == "Health"; }),
                 cs.end());
        if (o.health) cs.push_back(platform::Json::parse(o.health_json));
    }
    if (o.guiDeaths)
        objects.push_back(
            platform::Json::parse(R"({"name": "GUIDeaths", "components": [{"type": "GUIDeaths"}]})"));
    if (!o.extra.empty())
        for (auto& e : platform::Json::parse(o.extra))
            objects.push_back(e);
    return s.dump();
}

// A test on the level: Build makes its world, again for each case a test walks through.
class Level : public ::testing::Test {
protected:
    std::unique_ptr<platform::testing::World> w;

    // The level with `extra` (objects as JSON texts, comma separated, in place of o.extra), stepped
    // `settleFrames` frames. The world before goes first, so its run ends before the new one starts.
    void Build(const std::string& extra, Options o = {}, int settleFrames = 3,
               platform::testing::WorldOptions wo = {}) {
        w.reset();
        o.extra = "[" + extra + "]";
        w = std::make_unique<platform::testing::World>(Scene(o), wo);
        w->Step(settleFrames);
    }
    GUIDeaths& deaths() { return w->Get<GUIDeaths>("GUIDeaths"); }
    lifeControl& life() { return w->Get<lifeControl>("Player"); }
    // Puts the hero at x on the ground line, leaving his velocity as it is.
    void MoveHero(float x) { w->Object("Player").transform().SetPosition(Vector3(x, 1, 0)); }
};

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
