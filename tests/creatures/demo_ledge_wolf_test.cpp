// The creatures level's ledge wolf: run at, it runs the hero down once he is past its ledge and he comes
// back at the checkpoint before it; with the wolf-sheep held beyond it, it runs after the sheep and the
// hero gets by to the checkpoint beyond.
#include <gtest/gtest.h>

#include "creatures/wolfHit.h"
#include "creatures/wolfSheep.h"
#include "hero/Checkpoint.h"
#include "hero/GUIDeaths.h"
#include "hero/lifeControl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/InputDriver.h"
#include "tests/hero/DemoStart.h"

using platform::testing::InputDriver;

namespace {

float HeroX(platform::testing::World& w) {
    return w.Object("Player").transform().position().x;
}

TEST(DemoLedgeWolf, RunAtItTheHeroIsRunDownPastItsLedgeEatenOnceAndBackAtTheCheckpointBeforeIt) {
    auto w = herotest::CreaturesFrom(130);
    auto& deaths = w->Get<GUIDeaths>("GUIDeaths");
    InputDriver input(*w);
    input.HoldAxis("Horizontal", 1);
    int i = 0;
    while (deaths.deathEaten == 0 && i++ < 300)
        w->Step();
    ASSERT_EQ(deaths.deathEaten, 1);
    // Caught on the ground beyond the point, 10 past the ledge's edge, where the wolf turned for him.
    EXPECT_GT(HeroX(*w), 169.5f);
    EXPECT_LT(HeroX(*w), 180);
    EXPECT_TRUE(w->Get<wolfSheep>("LedgeWolf").wolfEatRight);
    input.HoldAxis("Horizontal", 0);
    auto& life = w->Get<lifeControl>("Player");
    while (!life.noOneCanSee && i++ < 400)
        w->Step();
    while (life.noOneCanSee && i++ < 400)
        w->Step();
    w->Step(10);
    EXPECT_EQ(deaths.deathEaten, 1);
    EXPECT_NEAR(HeroX(*w), 143, 0.5f);
    EXPECT_FALSE(w->Get<wolfHit>("Wolf/Head/wolfHit").hitPlayer);
}

TEST(DemoLedgeWolf, WithTheSheepHeldBeyondItTheWolfRunsForTheSheepAndTheHeroGetsByToTheCheckpoint) {
    auto w = herotest::CreaturesFrom(150);
    w->Step(10);
    // As if levitated: held above the path, more than 20 past the standing wolf.
    auto& sheep = w->Object("WolfSheep");
    sheep.Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    sheep.transform().SetPosition(Vector3(182, 5, 0));
    w->Step();
    ASSERT_TRUE(w->Get<wolfSheep>("LedgeWolf").chaseSheep);
    InputDriver input(*w);
    input.HoldAxis("Horizontal", 1);
    const auto& checkpoint = w->Get<Checkpoint>("CheckPoint18");
    for (int i = 0; i < 200 && !checkpoint.playerEntered; ++i)
        w->Step();
    EXPECT_TRUE(checkpoint.playerEntered);
    EXPECT_EQ(w->Get<GUIDeaths>("GUIDeaths").deathEaten, 0);
    EXPECT_FALSE(w->Get<lifeControl>("Player").canDie);
}

} // namespace
