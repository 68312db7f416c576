// The demo level's crane puzzle played by data/scripts/crane.json: the hero carries the dog past the floor
// button, whose shed door opens, zaps the lift up to the shelf and steps on the cage plate, and the wolf
// runs out and eats him; after the respawn he rides up again, has the magnet lift the safe and drop it on
// the wolf, and opens the cage with the wolf pinned.
#include <gtest/gtest.h>

#include <algorithm>

#include "SourceDir.h"
#include "creatures/wolfSafeHit.h"
#include "hero/GUIDeaths.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/World.h"
#include "world/PowerSwitch.h"
#include "world/door.h"
#include "world/magnet.h"

using platform::testing::World;

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;

TEST(DemoCrane, TheScriptRidesTheLiftIsEatenOnceThenDropsTheSafeOnTheWolfAndOpensTheCage) {
    auto w = World::FromFile(kRoot + "/data/scenes/demo.json");
    const auto script = platform::InputScript::ParseFile(kRoot + "/data/scripts/crane.json");
    const auto& gate = w->Get<door>("CageGate");
    const Vector3 wolfStart = w->Object("Wolf").transform().position();
    const float shedClosed = w->Object("ShedDoor").transform().position().y;
    float liftTop = -1, heroTop = 0, shedOpen = 0, wolfFurthest = 0, safeHeld = 0;
    bool safeHitWolf = false;
    int openedWithWolfPinned = 0;
    for (int f = 1; f <= 1300; ++f) {
        script.Apply(f);
        w->Step();
        liftTop = std::max(liftTop, w->Object("Lift").transform().position().y);
        heroTop = std::max(heroTop, w->Object("Player").transform().position().y);
        shedOpen = std::max(shedOpen, w->Object("ShedDoor").transform().position().y - shedClosed);
        wolfFurthest = std::max(wolfFurthest, w->Object("Wolf").transform().position().x - wolfStart.x);
        if (w->Get<MagnetSwitch>("MagnetSwitch").isOn)
            safeHeld = std::max(safeHeld, w->Object("Safe").transform().position().y);
        safeHitWolf = safeHitWolf || w->Get<wolfSafeHit>("Safe").wolfGotHit;
        if (gate.doorOpen && w->Get<wolfSafeHit>("Safe").wolfGotHit) ++openedWithWolfPinned;
    }
    // The lift carried him up its travel to the shelf.
    EXPECT_GT(liftTop - -0.1f, 10);
    EXPECT_LT(liftTop - -0.1f, 10.2f);
    EXPECT_GT(heroTop, 10.5f);
    EXPECT_GT(shedOpen, 3);
    // First life: the wolf ran out to him and he was eaten, once.
    EXPECT_GT(wolfFurthest, 15);
    EXPECT_EQ(w->Get<GUIDeaths>("GUIDeaths").deathEaten, 1);
    // Second life: the safe went up to the hold point and came down on the wolf, which stayed in its cage
    // with the gate open.
    EXPECT_GT(safeHeld, 15.5f);
    EXPECT_TRUE(safeHitWolf);
    EXPECT_GT(openedWithWolfPinned, 30);
    EXPECT_TRUE(gate.doorOpen);
    EXPECT_LT(std::abs(w->Object("Wolf").transform().position().x - wolfStart.x), 0.01f);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

} // namespace
