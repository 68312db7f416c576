// The puzzle level's boulders and released props: data/scripts/boulders.json played from a new game, and
// the boulder drop's reset after a death.
#include <gtest/gtest.h>

#include <algorithm>

#include "SourceDir.h"
#include "hero/lifeControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "tests/hero/DemoStart.h"
#include "world/branchFall.h"

using platform::testing::World;

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;

int Count(const World& w, const std::string& kind, const std::string& path) {
    int n = 0;
    for (const auto& e : w.Events(kind))
        if (e.data["path"] == path) ++n;
    return n;
}

TEST(PuzzleBoulders, TheScriptDropsTheRockShootsTheBouldersDownBreaksTheBranchAndSnapsTheRope) {
    auto w = World::FromFile(kRoot + "/data/scenes/puzzles.json");
    const auto script = platform::InputScript::ParseFile(kRoot + "/data/scripts/boulders.json");
    const Transform& hero = w->Object("Player").transform();
    const Transform& cam = w->Object("mainCamera").transform();
    float heroAtQuake = -1, camZQuiet = 0, camZShaking = 0, lastCamZ = 0;
    int shakeFrames = 0;
    bool cracked = false;
    for (int f = 1; f <= 1160; ++f) {
        script.Apply(f);
        w->Step();
        const bool shaking = w->Object("BoulderQuake").activeSelf();
        if (shaking && heroAtQuake < 0) heroAtQuake = hero.position().x;
        // The camera keeps its depth while it follows on flat ground; the shake jitters it.
        const float dz = std::abs(cam.position().z - lastCamZ);
        lastCamZ = cam.position().z;
        if (shaking) camZShaking = std::max(camZShaking, dz);
        if (f > 200 && heroAtQuake < 0) camZQuiet = std::max(camZQuiet, dz);
        shakeFrames += shaking;
        cracked = cracked || w->Get<branchFall>("Branch").canbreakbranch;
    }
    // The rock over x = 136 fell as he passed and clattered.
    EXPECT_LT(w->Object("FallingRock").transform().position().y, 1);
    EXPECT_EQ(Count(*w, "audio.oneshot", "event:/Environment/OBJ_Falling_Rocks"), 1);
    // The shot brought the boulders down before he reached the walk-in: one earthquake, 2 s of shake.
    EXPECT_GT(heroAtQuake, 135);
    EXPECT_LT(heroAtQuake, 150);
    EXPECT_EQ(Count(*w, "audio.oneshot", "event:/Environment/ENV_Earthquake"), 1);
    EXPECT_NEAR(shakeFrames, 60, 2);
    EXPECT_GT(camZShaking, 0.3f);
    EXPECT_LT(camZQuiet, 0.1f);
    // They rolled down the ramp, with their rolling sound, and came to rest behind the path.
    for (const char* b : {"DropBoulderA", "DropBoulderB"}) {
        const Vector3 p = w->Object(b).transform().position();
        EXPECT_GT(p.x, 158) << b;
        EXPECT_LT(p.x, 167) << b;
        EXPECT_LT(p.y, 1) << b;
        EXPECT_NEAR(p.z, 1.6, 1e-3) << b;
    }
    EXPECT_EQ(Count(*w, "audio.start", "event:/Environment/OBJ_Boulder_Roll"), 1);
    EXPECT_EQ(Count(*w, "audio.stop", "event:/Environment/OBJ_Boulder_Roll"), 1);
    EXPECT_GE(Count(*w, "audio.start", "event:/Environment/OBJ_Boulder_Stop"), 1);
    // His jump cracked the branch, walking on broke it, and it lies on the path behind him.
    EXPECT_TRUE(cracked);
    EXPECT_EQ(Count(*w, "audio.oneshot", "event:/Environment/OBJ_Branch_Crack"), 1);
    EXPECT_EQ(Count(*w, "audio.oneshot", "event:/Environment/OBJ_Branch_Fall"), 1);
    EXPECT_LT(w->Object("Branch").transform().position().y, 0.5f);
    EXPECT_GT(hero.position().x, 165);
    // The second shot snapped the rope and the crate lies on the ground.
    EXPECT_EQ(Count(*w, "audio.oneshot", "event:/Environment/OBJ_Rope_Snap"), 1);
    EXPECT_LT(w->Object("RopeCrate").transform().position().y, 1);
    EXPECT_EQ(Count(*w, "audio.oneshot", "event:/Corvel/Corvel_Gun"), 2);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

TEST(PuzzleBoulders, AfterADeathTheDropIsArmedAgainTheBouldersStayDownAndBranchAndCrateHangAgain) {
    auto w = herotest::PuzzlesFrom(150);
    platform::testing::InputDriver in(*w);
    w->Step(5);
    in.HoldAxis("Horizontal", 1);
    w->StepSeconds(2.5);
    in.HoldAxis("Horizontal", 0);
    w->StepSeconds(2);
    ASSERT_GT(w->Object("Player").transform().position().x, 165);
    EXPECT_EQ(Count(*w, "audio.oneshot", "event:/Environment/ENV_Earthquake"), 1);
    EXPECT_FALSE(w->Get<platform::BoxCollider>("BoulderDrop").enabled());
    // The branch and crate let go as if cracked and shot.
    w->Object("Branch").GetComponent<platform::Rigidbody>()->constraints = 34;
    w->Object("RopeCrate").GetComponent<platform::Rigidbody>()->constraints = 56;
    w->StepSeconds(1.5);
    ASSERT_LT(w->Object("RopeCrate").transform().position().y, 1);
    const Vector3 boulder = w->Object("DropBoulderA").transform().position();
    ASSERT_LT(boulder.y, 1);

    auto& life = w->Get<lifeControl>("Player");
    life.dieFall = true;
    bool sawBlackout = false;
    for (int i = 0; i < 150 && !(sawBlackout && !life.noOneCanSee); ++i) {
        w->Step();
        sawBlackout = sawBlackout || life.noOneCanSee;
    }
    ASSERT_TRUE(sawBlackout);
    EXPECT_TRUE(w->Get<platform::BoxCollider>("BoulderDrop").enabled());
    EXPECT_FALSE(w->Get<platform::AudioSource>("BoulderRumble").isPlaying());
    // The boulders are not put back: they lie on the ground, rolling slowly where they were.
    EXPECT_LT(w->Object("DropBoulderA").transform().position().y, 1);
    EXPECT_LT(Vector3::Distance(w->Object("DropBoulderA").transform().position(), boulder), 2);
    EXPECT_LT(Vector3::Distance(w->Object("Branch").transform().position(), Vector3(162, 2.8f, 0)), 1e-3);
    EXPECT_LT(Vector3::Distance(w->Object("RopeCrate").transform().position(), Vector3(172, 5, 1.6f)), 1e-3);
    EXPECT_EQ(w->Get<platform::Rigidbody>("RopeCrate").constraints, 126);

    // Back at x = 150, he walks into the drop again: it shakes again, with the boulders already down.
    ASSERT_LT(w->Object("Player").transform().position().x, 156);
    in.HoldAxis("Horizontal", 1);
    w->StepSeconds(1.5);
    EXPECT_EQ(Count(*w, "audio.oneshot", "event:/Environment/ENV_Earthquake"), 2);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

} // namespace
