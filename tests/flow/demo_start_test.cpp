// The demo level started at each chapter's first checkpoint: the hero stands on ground there, in the
// game camera's picture, with the dog's keys of that chapter.
#include <gtest/gtest.h>

#include "SourceDir.h"
#include "hero/lifeControl.h"
#include "platform/render/Camera.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/World.h"

namespace {

struct DemoChapters : ::testing::Test {};

TEST_F(DemoChapters, EachChapterStartStandsTheHeroOnGroundInThePicture) {
    const float x[7] = {0, 100, 130, 145, 160, 175, 190};
    for (int ch = 0; ch < 7; ++ch) {
        SCOPED_TRACE(ch);
        platform::testing::World w;
        platform::Preferences::SetInt("canload", 1);
        platform::Preferences::SetInt("loadChapter", ch);
        w.LoadFile(std::string(CORVEL_SOURCE_DIR) + "/data/scenes/demo.json");
        w.StepSeconds(2);
        const Vector3 hero = w.Object("Player").transform().position();
        EXPECT_NEAR(hero.x, x[ch], 0.5f);
        EXPECT_NEAR(hero.y, 1, 0.05f);
        const platform::Camera* camera = platform::Camera::main();
        ASSERT_NE(camera, nullptr);
        const Vector3 v = camera->WorldToViewportPoint(hero);
        EXPECT_TRUE(v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f) << v.x << ", " << v.y;
        EXPECT_FALSE(w.Get<lifeControl>("Player").noOneCanSee);
        EXPECT_EQ(platform::Preferences::GetInt("haveTuvo"), ch >= 2 ? 1 : 0);
        EXPECT_TRUE(w.Logs(platform::LogLevel::Error).empty());
    }
}

} // namespace
