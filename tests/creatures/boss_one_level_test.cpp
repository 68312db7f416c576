// The first boss's level: walking in starts the fight behind closed gates, and standing on the middle
// plate opens the flaps so that the shelf's rocks fly to the head and the state machine takes the hit.
#include <gtest/gtest.h>

#include "creatures/bossOne.h"
#include "flow/SmoothCameraFollow.h"
#include "hero/lifeControl.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/DemoStart.h"

namespace {

TEST(BossOneLevel, WalkingInStartsTheFightAndTheMiddlePlateLetsTheShelfRocksHitTheHead) {
    auto w = herotest::BossOneFrom(38);
    platform::testing::InputDriver input(*w);
    auto& boss = w->Get<bossOne>("BossOne");
    auto& anim = w->Get<platform::Animator>("BossOne");
    auto heroX = [&] { return w->Object("Player").transform().position().x; };
    w->Step(5);
    EXPECT_FALSE(boss.startBoss);
    EXPECT_FALSE(w->Object("BossCloseLeft").activeSelf());
    input.HoldAxis("Horizontal", 1);
    for (int i = 0; i < 300 && heroX() < 69.5f; ++i)
        w->Step();
    input.HoldAxis("Horizontal", 0);
    EXPECT_TRUE(boss.startBoss);
    EXPECT_TRUE(w->Object("BossCloseLeft").activeSelf());
    EXPECT_TRUE(w->Get<SmoothCameraFollow>("mainCamera").isBoss);
    bool hitState = false;
    for (int i = 0; i < 150 && !boss.firstHit; ++i) {
        w->Step();
        hitState = hitState || anim.currentStateName(0) == "Hit_Mid";
    }
    EXPECT_TRUE(boss.openFlaps || boss.firstHit);
    EXPECT_TRUE(hitState);
    EXPECT_TRUE(boss.firstHit);
}

// The weapons' kill triggers switch their colliders on in every blackout frame and the fight's reset
// switches them off: the fight comes later in the frame, so they are off once the blackout is over.
TEST(BossOneLevel, AfterABlackoutBothWeaponCollidersAreOff) {
    auto w = herotest::BossOneFrom(20);
    w->Step(5);
    auto& life = w->Get<lifeControl>("Player");
    w->Get<platform::ScreenTexture>("BlackOut").color.a = 1;
    w->Step();
    int frames = 0;
    while (life.noOneCanSee && frames++ < 120)
        w->Step();
    ASSERT_GT(frames, 1);
    EXPECT_FALSE(w->Get<platform::BoxCollider>("bossHammerCollider").enabled());
    EXPECT_FALSE(w->Get<platform::BoxCollider>("bossFistCollider").enabled());
}

} // namespace
