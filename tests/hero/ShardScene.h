#pragma once
// The level of the level-start tests (tests/flow/LevelScene.h: the hazard level, the loader on "MAIN
// CONTROLLER", the chapter start points) with shards: the counter "ShardCount" (its text and GUIManager),
// the collection point far above the level, and checkpoints and shards that a test adds. The fixture
// starts it as a continue from x = 0 unless a test writes other progress first, and walks the hero to
// shards and checkpoints.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hero/Coin.h"
#include "hero/GUIManager.h"
#include "hero/lifeControl.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/TempDir.h"
#include "platform/ui/Text.h"
#include "tests/flow/LevelScene.h"

namespace shardtest {

// Where collected and banked shards wait: out of the hero's reach.
const Vector3 kCollectionPoint(0, 500, 0);

inline std::string Counter() {
    return R"({"name": "ShardCount", "components": [{"type": "Text"},
            {"type": "GUIManager", "mainController": "MAIN CONTROLLER"}]},
        {"name": "ShardCollectionPoint", "position": [0, 500, 0]})";
}

inline std::string CheckPoint(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "tag": "Respawn", "position": [)" + std::to_string(x) + R"(, 1, 0],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 6, 6]}, {"type": "Checkpoint"}]})";
}

// A shard at (x, 1, 0) banked by `check`; neither tagged nor a trigger, which it repairs itself.
inline std::string Shard(const std::string& name, float x, const std::string& check,
                         const std::string& keys = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1, 0],
        "components": [{"type": "SphereCollider", "radius": 0.5},
            {"type": "Coin", "gui": "ShardCount", "myCheck": ")" +
           check + "\"" + keys + "}]}";
}

// Two shards before "CheckPoint1" (x = 30), one between it and "CheckPoint2" (x = 60).
inline std::string ThreeShards() {
    return Counter() + "," + CheckPoint("CheckPoint1", 30) + "," + CheckPoint("CheckPoint2", 60) + "," +
           Shard("ShardA", 10, "CheckPoint1") + "," + Shard("ShardB", 20, "CheckPoint1") + "," +
           Shard("ShardC", 45, "CheckPoint2");
}

struct Shards : ::testing::Test {
    std::unique_ptr<platform::testing::World> w;
    // The level with `extra` (objects as JSON texts, comma separated); `before` writes the progress the
    // level starts from, after the default continue from x = 0. The world before goes first: one run at a
    // time.
    template <class Fn>
    void Make(const std::string& extra, Fn&& before, platform::testing::WorldOptions wo = {},
              bool xbox = false) {
        w.reset();
        w = std::make_unique<platform::testing::World>(wo);
        leveltest::Continue(Vector3(0, 1, 0));
        before();
        leveltest::Options o;
        o.extra = "[" + extra + "]";
        if (xbox) o.loader = R"(, "xbox": true)";
        w->Load(leveltest::Scene(o), "level.json");
        w->Step(3);
    }
    void Make(const std::string& extra = ThreeShards()) {
        Make(extra, [] {});
    }
    // Every run of the fixture is a clean one: nothing is missing from its level.
    void TearDown() override {
        if (w)
            for (const auto& e : w->Logs(platform::LogLevel::Error))
                ADD_FAILURE() << e.message;
    }
    lifeControl& life() { return w->Get<lifeControl>("Player"); }
    // Puts the hero at x on the ground line, leaving his velocity as it is.
    void MoveHero(float x) { w->Object("Player").transform().SetPosition(Vector3(x, 1, 0)); }
    GUIManager& counter() { return w->Get<GUIManager>("ShardCount"); }
    std::string shown() { return w->Get<platform::Text>("ShardCount").text; }
    Coin& coin(const std::string& name) { return w->Get<Coin>(name); }
    Vector3 at(const std::string& name) { return w->Object(name).transform().position(); }
    // The hero a few units before a shard, inside its probe; it flies to him.
    void Collect(const std::string& name) {
        MoveHero(at(name).x - 3);
        for (int i = 0; i < 60 && at(name) != kCollectionPoint; ++i)
            w->Step();
        w->Step();
    }
    void Enter(float x) {
        MoveHero(x);
        w->Step(3);
    }
    void Die() {
        life().dieFall = true;
        w->StepSeconds(3);
    }
    int CollectorRequests() { return Requests("placeholder-mobile-ach-the-collector"); }
    int Requests(const std::string& id) {
        int n = 0;
        for (const auto& e : w->Events("services.facade"))
            if (e.data.value("id", "") == id) ++n;
        return n;
    }
};

// A continue with `saved` shards banked.
inline void Continue(int saved) {
    platform::Preferences::SetInt("coinsSaved", saved);
}

} // namespace shardtest
