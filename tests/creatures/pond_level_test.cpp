// The pond level as the scene carries it: the fish hunt the dragonfly over the water on their own, a jump
// past a swing hangs the fish on it, the first support fish takes over, and a levitated sheep over the
// water is caught, eaten, bitten and dragged down; a death puts it all back.
#include <gtest/gtest.h>

#include <algorithm>

#include "creatures/dragonFly.h"
#include "creatures/fish.h"
#include "creatures/fishSwing.h"
#include "creatures/pond.h"
#include "creatures/sheepShenanigans.h"
#include "hero/GrabPickups.h"
#include "hero/PickupScript.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/DemoStart.h"
#include "tests/hero/HazardScene.h"

namespace {

using platform::testing::World;

template <class F> bool StepUntil(World& w, F done, double seconds) {
    const double end = w.time() + seconds;
    while (w.time() < end) {
        w.Step();
        if (done()) return true;
    }
    return false;
}

TEST(PondLevel, TheMainFishBitesTheHoveringFlyAndSendsItHome) {
    auto w = herotest::PondFrom(30);
    World& world = *w;
    auto& main = world.Get<fish>("MainFish");
    ASSERT_TRUE(StepUntil(
        world, [&] { return world.Get<pond>("Pond").dragonFlyInSight; }, 1));
    ASSERT_TRUE(StepUntil(
        world, [&] { return !main.canCatchFly; }, 5));
    EXPECT_TRUE(main.jump);
    const auto& fly = world.Get<dragonFly>("DragonFly");
    EXPECT_LT(Vector3::Distance(world.Object("DragonFlyHolder").transform().position(), fly.startPosPHolder),
              1e-4f);
    EXPECT_GE(hazardtest::OneShots(world, "event:/Environment/ENV_Fish_Jump"), 1);
    // Back in the water after the fall, and at it again while the fly stays.
    ASSERT_TRUE(StepUntil(
        world, [&] { return main.Idle && !main.fall && !main.jump; }, 1.5));
    EXPECT_NEAR(world.Object("MainFish").transform().position().y, 1.5f, 1.5f);
    ASSERT_TRUE(StepUntil(
        world, [&] { return main.jump; }, 7.5));
    EXPECT_FALSE(main.fishCaughtSwing);
}

TEST(PondLevel, ALevitatedSheepOverTheWaterIsCaughtEatenBittenAndDraggedDownUntilADeath) {
    auto w = herotest::PondFrom(28);
    World& world = *w;
    // The fly away: the fish would stalk it and the sheep at once, and stay between the two.
    world.Object("DragonFly").SetActive(false);
    // The dog in the bag, so the gun levitates.
    auto& bag = world.Get<pickupTuvo>("Player");
    bag.haveTuvo = true;
    bag.forcePickupTuvo = true;
    world.Step(5);
    bag.forcePickupTuvo = false;
    ASSERT_TRUE(bag.grabbed);
    auto& grab = world.Get<GrabPickups>("grabBox");
    Transform& lift = world.Object("liftPos").transform();
    lift.SetPosition(world.Object("SwimSheep").transform().position());
    world.Step();
    grab.pressGrab();
    ASSERT_TRUE(StepUntil(
        world, [&] { return world.Get<PickupScript>("SwimSheep").pickedup; }, 2));
    // Carried over the water, in the gun's reach from the bank.
    world.Object("Player").transform().SetPosition(Vector3(33, 1, 0));
    world.Step();
    const Vector3 muzzle = world.Object("Player/Weapon").transform().position();
    const Vector3 over(40, 8, 0);
    lift.SetPosition(muzzle + (over - muzzle).normalized() * std::min(11.f, Vector3::Distance(over, muzzle)));
    auto& main = world.Get<fish>("MainFish");
    ASSERT_TRUE(StepUntil(
        world, [&] { return main.grabSheep || main.eatSheep; }, 15));
    ASSERT_TRUE(StepUntil(
        world, [&] { return main.eatSheep; }, 3));
    EXPECT_FALSE(world.Get<PickupScript>("SwimSheep").pickedup);
    world.Step(2);
    EXPECT_EQ(world.Object("SwimSheep").tag, "Untagged");
    ASSERT_TRUE(StepUntil(
        world, [&] { return world.Get<fish>("FishOne").supportEat; }, 2));
    ASSERT_TRUE(StepUntil(
        world, [&] { return world.Get<fish>("FishOne").dragSheepDown; }, 6.5));
    const float y = world.Object("SwimSheep").transform().position().y;
    world.Step(30);
    EXPECT_LT(world.Object("SwimSheep").transform().position().y, y - 4);

    // A death: the fish let go, the sheep is back on the bank, alive.
    world.Get<platform::ScreenTexture>("BlackOut").color.a = 1;
    world.Step();
    ASSERT_TRUE(world.Get<lifeControl>("Player").noOneCanSee);
    for (int i = 0; i < 90 && world.Get<lifeControl>("Player").noOneCanSee; ++i)
        world.Step();
    EXPECT_FALSE(world.Get<fish>("FishOne").dragSheepDown);
    EXPECT_FALSE(main.eatSheep);
    EXPECT_FALSE(world.Get<sheepShenanigans>("SwimSheep").inWater);
    EXPECT_NEAR(world.Object("SwimSheep").transform().position().x, 32, 1);
}

} // namespace
