// The older attacking crow, on the creatures level with its spawner's template carrying the older
// component: it chases from its creation, its grab kills without counting, a bullet only plays a sound,
// and its world reset perches it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "SourceDir.h"
#include "creatures/EnemyAIBirds_BCKP.h"
#include "creatures/instantiateCrow.h"
#include "hero/GUIDeaths.h"
#include "hero/GunControl.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "hero/playerStopper.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"

using platform::testing::World;

namespace {

struct OlderCrow : ::testing::Test {
    std::unique_ptr<World> w;

    // The creatures level continued at x, its crow template carrying the older component.
    void Start(float heroX) {
        std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/data/scenes/creatures.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string scene = text.str();
        const std::string from = "{\"type\": \"EnemyAIBirds\",";
        const auto at = scene.find(from);
        ASSERT_NE(at, std::string::npos);
        scene.replace(at, from.size(), "{\"type\": \"EnemyAIBirds_BCKP\",");
        // The copies take the template's current state: parked within 500 of the hero, it keeps chasing.
        const std::string parked = "\"BIRDENEMYFOREST\", \"tag\": \"Enemy\", \"position\": [240, 700, 0]";
        const auto park = scene.find(parked);
        ASSERT_NE(park, std::string::npos);
        scene.replace(park, parked.size(),
                      "\"BIRDENEMYFOREST\", \"tag\": \"Enemy\", \"position\": [240, 300, 0]");
        w = std::make_unique<World>();
        platform::Preferences::SetInt("canload", 1);
        platform::Preferences::SetInt("loadChapter", -1);
        platform::Preferences::SetFloat("x", heroX);
        platform::Preferences::SetFloat("y", 1);
        platform::Preferences::SetFloat("z", 0);
        w->Load(scene, "creatures.json");
        w->Step();
    }
    GameObject& crowObject() { return *w->Get<instantiateCrow>("CrowSpawner").crow; }
    EnemyAIBirds_BCKP& crow() { return crowObject().Need<EnemyAIBirds_BCKP>(); }
    float crowX() { return crowObject().transform().position().x; }
};

TEST_F(OlderCrow, ChasesFromItsCreationAndItsGrabKillsWithoutCountingEvenWhenShot) {
    Start(215); // outside its sight
    ASSERT_TRUE(crow().birdInChaseMode);
    // It comes to hover above him; he jumps into it.
    platform::testing::InputDriver in(*w);
    const auto heroX = [&] { return w->Object("Player").transform().position().x; };
    int grabbed = -1;
    bool jumped = false;
    for (int f = 0; f < 400 && grabbed < 0; ++f) {
        if (!jumped && std::abs(crowX() - heroX()) < 2.2f) {
            in.Press("Jump");
            jumped = true;
        }
        w->Step();
        if (crow().flyUp) grabbed = w->frame();
    }
    in.Release("Jump");
    ASSERT_GT(grabbed, 0);
    EXPECT_LT(crowX(), 220);
    EXPECT_TRUE(w->Get<playerStopper>("Player").disableShoot);
    EXPECT_TRUE(w->Get<GunControl>("SHOOT").disablePointers);
    // A bullet now changes nothing but the sound.
    platform::Instantiate(*w->Get<GunControl>("SHOOT").bulletMain, crowObject().transform().position(),
                          Quaternion::identity());
    int requested = -1;
    for (int f = 0; f < 60 && requested < 0; ++f) {
        w->Step();
        if (w->Get<lifeControl>("Player").dieFall) requested = w->frame();
    }
    EXPECT_EQ(requested - grabbed, 30); // a second after the carry began
    EXPECT_EQ(w->Get<GUIDeaths>("GUIDeaths").deathBird, 0);
    EXPECT_EQ(platform::Preferences::GetInt("deathBird"), 0);
}

TEST_F(OlderCrow, ItsWorldResetPerchesIt) {
    Start(215);
    w->Step(10);
    auto& bird = w->Get<EnemyAIBirds_BCKP>("BIRDENEMYFOREST"); // a crow no spawner manages
    bird.birdInChaseMode = true;
    bird.chase = true;
    bird.flyUp = true;
    bird.canPlayAttackSound = false;
    bird.canPlayGrabSound = false;
    GameObject& crow = w->Object("BIRDENEMYFOREST");
    crow.Need<platform::BoxCollider>().SetEnabled(false);
    crow.Need<platform::SphereCollider>().SetEnabled(false);
    bird.animator->SetBool("Attack", true);
    bird.animator->SetBool("idleAir", true);
    w->Get<pickupTuvo>("Player").forceDropTuvo = true;
    w->Get<lifeControl>("Player").dieFall = true;
    bool dark = false;
    for (int f = 0; f < 150 && !dark; ++f) {
        w->Step();
        dark = w->Get<lifeControl>("Player").noOneCanSee;
    }
    ASSERT_TRUE(dark);
    w->Step(); // the crow runs before the life controller: it sees the blackout a frame later
    EXPECT_FALSE(bird.birdInChaseMode || bird.chase || bird.flyUp);
    EXPECT_FALSE(bird.canPlayAttackSound); // not re-armed
    EXPECT_TRUE(bird.canPlayGrabSound);
    EXPECT_TRUE(crow.Need<platform::BoxCollider>().enabled());
    EXPECT_TRUE(crow.Need<platform::SphereCollider>().enabled());
    EXPECT_FALSE(bird.animator->GetBool("Attack"));
    EXPECT_FALSE(bird.animator->GetBool("idleAir"));
    EXPECT_FALSE(w->Get<pickupTuvo>("Player").forceDropTuvo);
}

} // namespace
