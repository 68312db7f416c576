// The attacking crow of the creatures level and its spawner, on the level itself: perched until the hero's
// body enters its sight, the chase, a pass and the recovery after it, the grab that carries the hero to
// his death, shots (and the two achievements for shots from the air), the world reset and the spawner that
// replaces its crow in every blackout frame.
#include <gtest/gtest.h>

#include <string>

#include "creatures/EnemyAIBirds.h"
#include "creatures/instantiateCrow.h"
#include "flow/SmoothCameraFollow.h"
#include "hero/GUIDeaths.h"
#include "hero/GunControl.h"
#include "hero/Health.h"
#include "hero/PlayerMove.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "hero/playerStopper.h"
#include "mobile/AchievementIds.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/InputDriver.h"

#include "tests/hero/DemoStart.h"
#include <cmath>

using platform::testing::InputDriver;
using platform::testing::World;

namespace {

constexpr float kSpawnX = 252;  // the spawner's x in the level
constexpr float kSpawnY = 2.6f; // its body just clears the standing hero's head

struct Crow : ::testing::Test {
    std::unique_ptr<World> w;

    void Start(float heroX) {
        w = herotest::CreaturesFrom(heroX);
        w->Step();
    }
    GameObject& crowObject() { return *w->Get<instantiateCrow>("CrowSpawner").crow; }
    EnemyAIBirds& crow() { return crowObject().Need<EnemyAIBirds>(); }
    GameObject& hero() { return w->Object("Player"); }
    float crowX() { return crowObject().transform().position().x; }
    float heroX() { return hero().transform().position().x; }
    int Unlocks(const char* role) {
        const std::string id = Zorvik::AchievementIds::Of(role);
        int n = 0;
        for (const auto& e : w->Events("services.facade"))
            if (e.data.value("id", "") == id) ++n;
        return n;
    }
    int Starts(const std::string& path) {
        int n = 0;
        for (const auto& e : w->Events("audio.start"))
            if (e.data["path"] == path) ++n;
        return n;
    }
    // Walks the hero right into the crow's sight, then lets go of the stick.
    void WalkIntoSight() {
        InputDriver in(*w);
        in.HoldAxis("Horizontal", 1);
        for (int f = 0; f < 60 && !crow().birdInChaseMode; ++f)
            w->Step();
        in.HoldAxis("Horizontal", 0);
        ASSERT_TRUE(crow().birdInChaseMode);
    }
    // Steps until the crow is within `gap` of the hero in x; false if it never comes.
    bool WaitUntilClose(float gap) {
        for (int f = 0; f < 300; ++f) {
            if (std::abs(crowX() - heroX()) < gap) return true;
            w->Step();
        }
        return false;
    }
    // Jumps as the swooping crow comes near; the frame of the touch, or -1.
    int JumpIntoTheCrow() {
        InputDriver in(*w);
        bool jumped = false;
        for (int f = 0; f < 400; ++f) {
            if (!jumped && std::abs(crowX() - heroX()) < 2.2f) {
                in.Press("Jump");
                jumped = true;
            }
            w->Step();
            if (!crow().canGrabPlayer) {
                in.Release("Jump");
                return w->frame();
            }
        }
        return -1;
    }
    // Puts the hero up in the air on the crow's far side (+1 right of it, -1 left), as a jump over it would.
    void HopOverTheCrow(float side = 1) {
        hero().transform().SetPosition(Vector3(crowX() + side * 1.5f, 4.5f, 0));
        hero().Need<platform::Rigidbody>().SetVelocity(Vector3::zero());
    }
    void Shoot() {
        const auto& bullet = w->Get<GunControl>("SHOOT").bulletMain;
        platform::Instantiate(*bullet, crowObject().transform().position(), Quaternion::identity());
    }
};

TEST_F(Crow, PerchesUntilTheHerosBodyEntersItsSightThenChasesHim) {
    Start(215);
    w->Step(90);
    EXPECT_FALSE(crow().birdInChaseMode);
    EXPECT_NEAR(crowX(), kSpawnX, 1e-3);
    EXPECT_NEAR(crowObject().transform().position().y, kSpawnY, 1e-3);
    EXPECT_FALSE(crow().animator->GetBool("Attack")); // 37 away: beyond 15
    // Within 75 the idle sound starts, once.
    EXPECT_EQ(Starts("event:/Environment/EMY_Crow_Sitting"), 1);
    EXPECT_EQ(Starts("event:/Environment/EMY_Crow_Attack"), 0);

    WalkIntoSight();
    EXPECT_GT(heroX(), 224);
    w->Step();
    EXPECT_EQ(Starts("event:/Environment/EMY_Crow_Attack"), 1);
    EXPECT_TRUE(crow().animator->GetBool("chase"));
    const float before = crowX();
    w->Step(15);
    EXPECT_LT(crowX(), before - 1); // toward the hero, keeping its height
    EXPECT_NEAR(crowObject().transform().position().y, kSpawnY, 0.05);
    EXPECT_EQ(Starts("event:/Environment/EMY_Crow_Sitting"), 1);
    ASSERT_TRUE(WaitUntilClose(14));
    w->Step();
    EXPECT_TRUE(crow().animator->GetBool("Attack"));
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

TEST_F(Crow, APassOverTheHeroIsFollowedByASeventeenTenthsRecoveryAndAPassBack) {
    Start(220);
    WalkIntoSight();
    // It slows to a hover above a hero who stands still: he runs on under it.
    InputDriver in(*w);
    in.HoldAxis("Horizontal", 1);
    for (int f = 0; f < 300 && !crow().behindPlayer; ++f)
        w->Step();
    in.HoldAxis("Horizontal", 0);
    ASSERT_TRUE(crow().behindPlayer);
    EXPECT_TRUE(crow().canGrabPlayer); // over his head, untouched
    EXPECT_FALSE(crow().chase);
    EXPECT_TRUE(w->Logged("Behind Player"));
    const double passed = w->time();
    bool sawDrag = false, sawStalk = false, sawRotate = false;
    double rotateFrom = -1, dragFrom = -1;
    while (!crow().chase && w->time() < passed + 3) {
        w->Step();
        const auto& c = crow();
        if (c.Crowrotate && rotateFrom < 0) rotateFrom = w->time() - passed;
        if (crowObject().Need<platform::Rigidbody>().drag == 2 && dragFrom < 0) dragFrom = w->time() - passed;
        sawRotate |= c.Crowrotate;
        sawDrag |= crowObject().Need<platform::Rigidbody>().drag == 2;
        sawStalk |= c.Stalk;
    }
    const double recovered = w->time() - passed;
    EXPECT_NEAR(recovered, 1.7, 1.5 / 30);
    EXPECT_NEAR(rotateFrom, 0.6, 1.5 / 30);
    EXPECT_NEAR(dragFrom, 1.0, 1.5 / 30);
    EXPECT_TRUE(sawRotate && sawDrag && sawStalk);
    EXPECT_EQ(crowObject().Need<platform::Rigidbody>().drag, 0);
    EXPECT_FALSE(crow().Crowrotate || crow().Stalk);
    // The pass's push has lifted it a little.
    EXPECT_GT(crowObject().transform().position().y, kSpawnY + 0.01f);

    // Back under it the other way.
    in.HoldAxis("Horizontal", -1);
    bool passedBack = false;
    for (int f = 0; f < 300 && !passedBack; ++f) {
        w->Step();
        passedBack = !crow().behindPlayer;
    }
    in.HoldAxis("Horizontal", 0);
    EXPECT_TRUE(passedBack);
    EXPECT_FALSE(crow().chase);
    EXPECT_TRUE(crow().canGrabPlayer);
}

TEST_F(Crow, ItsTouchCarriesTheHeroOffCountsOneBirdDeathAndHeDiesByTheFall) {
    Start(220);
    WalkIntoSight();
    const int grabbed = JumpIntoTheCrow();
    ASSERT_GT(grabbed, 0);
    const Ref<GameObject> first = w->Get<instantiateCrow>("CrowSpawner").crow;
    auto& deaths = w->Get<GUIDeaths>("GUIDeaths");
    int requested = -1, dark = -1;
    float heroYAtRequest = 0;
    for (int f = 0; f < 150 && dark < 0; ++f) {
        w->Step();
        auto& life = w->Get<lifeControl>("Player");
        if (requested < 0 && life.dieFall) {
            requested = w->frame();
            heroYAtRequest = hero().transform().position().y;
            EXPECT_EQ(deaths.deathBird, 1); // saved before the request
            EXPECT_EQ(platform::Preferences::GetInt("deathBird"), 1);
        }
        if (w->frame() == grabbed + 5) {
            // Carried and locked: held at the carry point, gun and pointers off, the camera still.
            EXPECT_TRUE(first->Need<EnemyAIBirds>().flyUp);
            EXPECT_TRUE(hero().Need<playerStopper>().disableShoot);
            EXPECT_TRUE(w->Get<GunControl>("SHOOT").disablePointers);
            EXPECT_TRUE(w->Get<platform::Animator>("Player").GetBool("CaughtBird"));
            EXPECT_EQ(w->Get<SmoothCameraFollow>("mainCamera").damping, 0);
            const Vector3 held = w->Object("BIRDENEMYFOREST(Clone)/PlayerPos").transform().position();
            EXPECT_LT(Vector3::Distance(hero().transform().position(), held), 0.3f);
        }
        if (life.noOneCanSee) dark = w->frame();
    }
    // The request a second and two frames after the touch, the hero carried upward meanwhile.
    EXPECT_EQ(requested - grabbed, 32);
    EXPECT_GT(heroYAtRequest, 1.3f);
    ASSERT_GT(dark, requested);
    w->Step(60);
    EXPECT_EQ(deaths.deathBird, 1);
    EXPECT_EQ(platform::Preferences::GetInt("deathBird"), 1);
    // The spawned crow went in the blackout, sequence and all; the hero is back and free.
    EXPECT_FALSE(first);
    EXPECT_NEAR(heroX(), 220, 0.5);
    EXPECT_FALSE(hero().Need<playerStopper>().disableShoot);
    EXPECT_FALSE(w->Get<platform::Animator>("Player").GetBool("CaughtBird"));
    EXPECT_TRUE(crow().canGrabPlayer);
    EXPECT_FALSE(crow().birdInChaseMode);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

// Shots: unlocks by where the hero was when the bullet hit.
TEST_F(Crow, AShotFromTheGroundUnlocksNothing) {
    Start(215);
    w->Step(10);
    ASSERT_TRUE(hero().Need<PlayerMove>().grounded);
    Shoot();
    w->Step(2);
    EXPECT_TRUE(crow().shotBird);
    EXPECT_GE(Starts("event:/Environment/EMY_Crow_Death"), 1);
    EXPECT_EQ(Unlocks("ACH_JUMP_CROW") + Unlocks("ACH_JUMP_CROW_TURN"), 0);
    // Its hit points send it to the graveyard.
    EXPECT_LT(crowObject().transform().position().y, -50);
}

TEST_F(Crow, AShotFromTheAirUnlocksTheJumpShot) {
    Start(215);
    hero().transform().SetPosition(Vector3(215, 6, 0));
    w->Step(2);
    ASSERT_FALSE(hero().Need<PlayerMove>().grounded);
    Shoot();
    w->Step(2);
    EXPECT_GE(Unlocks("ACH_JUMP_CROW"), 1);
    EXPECT_EQ(Unlocks("ACH_JUMP_CROW_TURN"), 0);
}

TEST_F(Crow, TakingOffBeforeItPassesAndShootingItFromBehindUnlocksBoth) {
    Start(220);
    WalkIntoSight();
    ASSERT_TRUE(WaitUntilClose(4));
    HopOverTheCrow();
    w->Step(3);
    ASSERT_TRUE(crow().behindPlayer);
    ASSERT_TRUE(crow().noScopeHot);
    ASSERT_FALSE(hero().Need<PlayerMove>().grounded);
    Shoot();
    w->Step(2);
    EXPECT_GE(Unlocks("ACH_JUMP_CROW"), 1);
    EXPECT_GE(Unlocks("ACH_JUMP_CROW_TURN"), 1);
}

TEST_F(Crow, ABulletDuringTheGrabsFirstSecondStopsItAndLetsTheHeroGo) {
    const struct {
        const char* when;
        bool inTheDogsDropFrame; // else once it flies up with him
    } cases[] = {{"in the frame it makes him drop the dog", true}, {"once it flies up with him", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        w.reset(); // one world at a time
        Start(220);
        WalkIntoSight();
        ASSERT_GT(JumpIntoTheCrow(), 0);
        if (c.inTheDogsDropFrame) {
            for (int f = 0; f < 30 && !hero().Need<pickupTuvo>().forceDropTuvo; ++f)
                w->Step();
            ASSERT_TRUE(hero().Need<pickupTuvo>().forceDropTuvo);
        } else {
            w->Step(10);
            ASSERT_TRUE(crow().flyUp);
        }
        Shoot();
        bool requested = false;
        for (int f = 0; f < 90; ++f) {
            w->Step();
            requested |= w->Get<lifeControl>("Player").dieFall || w->Get<lifeControl>("Player").noOneCanSee;
        }
        EXPECT_FALSE(requested);
        EXPECT_FALSE(crow().flyUp);
        EXPECT_FALSE(hero().Need<playerStopper>().disableShoot);
        EXPECT_FALSE(hero().Need<pickupTuvo>().forceDropTuvo); // he can carry the dog again
        EXPECT_FALSE(w->Get<GunControl>("SHOOT").disablePointers);
        EXPECT_FALSE(w->Get<platform::Animator>("Player").GetBool("CaughtBird"));
        EXPECT_GT(w->Get<SmoothCameraFollow>("mainCamera").damping, 0); // the camera follows again
        if (!c.inTheDogsDropFrame) {
            EXPECT_EQ(w->Get<GUIDeaths>("GUIDeaths").deathBird, 1); // counted before the shot, it stands
        }
    }
}

TEST_F(Crow, TheSpawnerMakesAFreshCrowInEveryBlackoutFrame) {
    Start(215);
    WalkIntoSight();
    w->Step(20);
    ASSERT_LT(crowX(), kSpawnX - 1);
    auto& audio = platform::AudioSystem::Get();
    const size_t instancesBefore = audio.instanceCount();
    w->Get<lifeControl>("Player").dieFall = true;
    int blackoutFrames = 0;
    Ref<GameObject> previous = w->Get<instantiateCrow>("CrowSpawner").crow;
    // The spawner runs before the hero's life controller: it sees the flag as that left it a frame before.
    bool wasDark = false;
    for (int f = 0; f < 150; ++f) {
        w->Step();
        const Ref<GameObject> now = w->Get<instantiateCrow>("CrowSpawner").crow;
        int clones = 0;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy"))
            if (g->name == "BIRDENEMYFOREST(Clone)") ++clones;
        EXPECT_EQ(clones, 1);
        if (wasDark) {
            ++blackoutFrames;
            EXPECT_FALSE(now == previous); // replaced
            EXPECT_FALSE(previous);        // and the one before is gone
        } else {
            EXPECT_TRUE(now == previous);
        }
        wasDark = w->Get<lifeControl>("Player").noOneCanSee;
        previous = now;
    }
    EXPECT_GT(blackoutFrames, 3);
    // The crow of the next life: at the spawner's pose, perched, with its state fresh.
    EXPECT_NEAR(crowX(), kSpawnX, 1e-3);
    EXPECT_NEAR(crowObject().transform().position().y, kSpawnY, 1e-3);
    EXPECT_FALSE(crow().birdInChaseMode);
    EXPECT_TRUE(crow().canPlayAttackSound);
    // The crows that went took their sound instances with them.
    w->StepSeconds(3);
    EXPECT_LE(audio.instanceCount(), instancesBefore);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

// Without its template the spawner keeps the crow it has: the blackout step ends before the removal.
TEST_F(Crow, ASpawnerWhoseTemplateWentKeepsItsCrowThroughTheBlackout) {
    Start(215);
    const Ref<GameObject> first = w->Get<instantiateCrow>("CrowSpawner").crow;
    platform::Destroy(&w->Object("BIRDENEMYFOREST"));
    w->Step();
    w->Get<lifeControl>("Player").dieFall = true;
    int dark = 0;
    for (int f = 0; f < 150; ++f) {
        w->Step();
        dark += w->Get<lifeControl>("Player").noOneCanSee;
    }
    ASSERT_GT(dark, 3);
    EXPECT_TRUE(first);
    EXPECT_TRUE(w->Get<instantiateCrow>("CrowSpawner").crow == first);
}

// Each crow made in the blackout is shot by a bullet lying at the spawner in its first physics step, and
// replaced in the frame after: the contact callbacks and the removal of the same crow meet frame by frame.
TEST_F(Crow, CrowsMadeOverABulletAreShotAndStillReplacedCleanlyInTheBlackout) {
    Start(215);
    const auto& bullet = w->Get<GunControl>("SHOOT").bulletMain;
    platform::Instantiate(*bullet, Vector3(kSpawnX, kSpawnY, 0), Quaternion::identity());
    w->Step(2);
    ASSERT_TRUE(crow().shotBird);
    const int shotsBefore = Starts("event:/Environment/EMY_Crow_Death");
    w->Get<lifeControl>("Player").dieFall = true;
    int blackoutFrames = 0;
    for (int f = 0; f < 150; ++f) {
        w->Step();
        int clones = 0;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy"))
            if (g->name == "BIRDENEMYFOREST(Clone)") ++clones;
        EXPECT_EQ(clones, 1);
        if (w->Get<lifeControl>("Player").noOneCanSee) ++blackoutFrames;
    }
    ASSERT_GT(blackoutFrames, 3);
    EXPECT_GE(Starts("event:/Environment/EMY_Crow_Death") - shotsBefore, blackoutFrames - 1);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

// The template is a crow that no spawner manages: it restores its own state in the blackout.
TEST_F(Crow, ACrowRestoresItsOwnStateInTheBlackout) {
    Start(215);
    auto& bird = w->Get<EnemyAIBirds>("BIRDENEMYFOREST");
    bird.shotBird = true;
    bird.behindPlayer = true;
    bird.chase = false;
    bird.Crowrotate = true;
    bird.Stalk = true;
    bird.canGrabPlayer = false;
    bird.canPlayAttackSound = false;
    bird.canPlayGrabSound = false;
    bird.canPlayIdleSound = false;
    bird.noScopeHot = true;
    bird.animator->SetBool("chase", true);
    w->Object("BIRDENEMYFOREST/Body").SetActive(false);
    hero().Need<playerStopper>().disableInput = true;
    w->Get<lifeControl>("Player").dieFall = true;
    bool sawBlackout = false;
    for (int f = 0; f < 150 && !sawBlackout; ++f) {
        w->Step();
        sawBlackout = w->Get<lifeControl>("Player").noOneCanSee;
    }
    ASSERT_TRUE(sawBlackout);
    w->Step(); // the crow runs before the life controller: it sees the blackout a frame later
    EXPECT_FALSE(bird.shotBird || bird.behindPlayer || bird.Crowrotate || bird.Stalk || bird.birdInChaseMode);
    EXPECT_TRUE(bird.chase && bird.canGrabPlayer && bird.canPlayAttackSound && bird.canPlayGrabSound);
    EXPECT_TRUE(w->Object("BIRDENEMYFOREST/Body").activeSelf());
    EXPECT_FALSE(hero().Need<playerStopper>().disableInput);
    EXPECT_FALSE(bird.animator->GetBool("chase"));
    // Left as they were: the idle latch and the air bookkeeping.
    EXPECT_FALSE(bird.canPlayIdleSound);
    EXPECT_TRUE(bird.noScopeHot);
}

// The distances the crow acts on, each side of each: the idle sound within 75, "Attack" within 15, chase
// mode off beyond 500, creeping only beyond 39. The template crow, which no spawner manages, is put
// straight above the standing hero, so no pass can happen.
struct DistanceCase {
    float above;
    bool idleStarts, attack, keepsChasing, creeps;
};

TEST_F(Crow, ItActsOnTheDistancesToTheHeroItIsGiven) {
    for (const DistanceCase c :
         {DistanceCase{74, true, false, true, true}, DistanceCase{76, false, false, true, true},
          DistanceCase{14, true, true, true, false}, DistanceCase{16, true, false, true, false},
          DistanceCase{38, true, false, true, false}, DistanceCase{40, true, false, true, true},
          DistanceCase{499, false, false, true, true}, DistanceCase{501, false, false, false, true}}) {
        SCOPED_TRACE(c.above);
        Start(215);
        w->Step(5);
        auto& bird = w->Get<EnemyAIBirds>("BIRDENEMYFOREST");
        ASSERT_TRUE(bird.canPlayIdleSound);
        const Vector3 at = hero().transform().position() + Vector3(0, c.above, 0);
        w->Object("BIRDENEMYFOREST").transform().SetPosition(at);
        bird.birdInChaseMode = true;
        bird.Stalk = true;
        w->Step();
        EXPECT_EQ(!bird.canPlayIdleSound, c.idleStarts);
        EXPECT_EQ(bird.animator->GetBool("Attack"), c.attack);
        EXPECT_EQ(bird.birdInChaseMode, c.keepsChasing);
        const float moved = Vector3::Distance(w->Object("BIRDENEMYFOREST").transform().position(), at);
        if (c.creeps)
            EXPECT_NEAR(moved, 2 * w->frameDt(), 1e-3); // straight toward the hero, 2 a second
        else
            EXPECT_LT(moved, 1e-3);
        w.reset();
    }
}

struct StayDeadCase {
    float heroX;
    bool gone;
};

TEST_F(Crow, AStayDeadCrowLeavesForGoodOnceTheHeroRespawnsMoreThanFiftyPastIt) {
    const float templateX = 240;
    for (const StayDeadCase c :
         {StayDeadCase{templateX + 49.5f, false}, StayDeadCase{templateX + 50.5f, true}}) {
        SCOPED_TRACE(c.heroX);
        Start(c.heroX);
        auto& bird = w->Get<EnemyAIBirds>("BIRDENEMYFOREST");
        bird.stayDead = true;
        w->Step(10);
        EXPECT_TRUE(w->Object("BIRDENEMYFOREST").activeSelf()); // not without a blackout
        w->Get<lifeControl>("Player").dieFall = true;
        w->Step(150);
        EXPECT_EQ(bird.goneForever, c.gone);
        EXPECT_EQ(!w->Object("BIRDENEMYFOREST").activeSelf(), c.gone);
        w.reset();
    }
}

} // namespace
