// The hero meeting the ground: dropped from a height, and landing from a jump while running, on a floor
// built like the demo level's (a unit box collider on a scaled object).
#include <gtest/gtest.h>

#include <cmath>

#include "hero/PlayerMove.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "tests/hero/HeroScene.h"

using platform::Rigidbody;
using platform::testing::InputDriver;
using platform::testing::World;

namespace {

TEST(HeroLanding, HeLandsAtRestHeightAndStaysThereWhetherDroppedOrJumpingWhileRunning) {
    struct Row {
        const char* name;
        float heroY;
        bool run;
    };
    const Row rows[] = {{"dropped from 8", 8, false}, {"running jump", 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        herotest::SceneOptions o;
        o.heroY = row.heroY;
        World w(herotest::HeroScene(o));
        InputDriver input(w);
        w.Object("Ground").transform().SetLocalScale(Vector3(400, 1, 20));
        w.Write("Ground.BoxCollider.size", platform::Json::array({1, 1, 1}));
        Transform& hero = w.Object("Player").transform();
        const auto& move = w.Get<PlayerMove>("Player");
        if (row.run) {
            w.Step(10);
            input.HoldAxis("Horizontal", 1);
            w.Step(30);
            input.Press("Jump");
            w.Step();
            input.Release("Jump");
            for (int i = 0; i < 10 && move.grounded; ++i)
                w.Step();
            ASSERT_FALSE(move.grounded);
        }
        int landed = -1;
        const float startX = hero.position().x;
        for (int f = 0; f < 100; ++f) {
            w.Step();
            const float y = hero.position().y;
            if (landed < 0 && y < 1.01f) landed = f;
            if (landed < 0) continue;
            ASSERT_GT(y, 0.95f) << "frame " << f << " sank into the floor";
            if (f > landed) {
                // Back at rest height by the frame after the landing (at most two steps), then no
                // wandering and no vertical kicks for the rest of the run.
                ASSERT_NEAR(y, 1.f, 5e-3) << "frame " << f;
                ASSERT_NEAR(w.Get<Rigidbody>("Player").velocity().y, 0.f, 0.1f) << "frame " << f;
                ASSERT_TRUE(move.grounded) << "frame " << f;
            }
        }
        ASSERT_GE(landed, 0) << "never landed";
        ASSERT_LT(landed, 60);
        if (row.run) {
            EXPECT_GT(hero.position().x, startX + 10); // still running
        }
    }
}

} // namespace
