// The life controller: death requests and their timeline, the blackout thresholds, the respawn step, the
// locks, the camera hold and the dog leash, driven frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/SmoothCameraFollow.h"
#include "hero/Entity.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "hero/playerStopper.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/testing/World.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HeroScene.h"

using platform::testing::World;

namespace {

// Puts the life controller into a chosen state, steps whole frames and reads back what it did to
// the overlay, the camera, the locks and the dog. A death request is a plain flag on lifeControl:
// a test raises it, one step takes it, and the effects play out over the following frames. World
// owns the objects and the event log, and the helpers look their target up by name at each call.
// Time offsets count from the clock read after the step that took the request; a reading one frame
// earlier would shift the expected times by 1/30 s.
struct Life {
    explicit Life(const herotest::SceneOptions& o = {}) : world(herotest::HeroScene(o)) {}
    World world;
    lifeControl& life() { return world.Get<lifeControl>("Player"); }
    float alpha() { return world.Get<platform::ScreenTexture>("BlackOut").color.a; }
    void SetAlpha(float a) { world.Get<platform::ScreenTexture>("BlackOut").color.a = a; }
    float damping() { return world.Get<SmoothCameraFollow>("mainCamera").damping; }
    // Counts over the world's whole run, not the last frame, so a latch that failed to hold during
    // one blackout would show as more than 1.
    int ResetSounds() {
        int n = 0;
        for (const auto& e : world.Events("audio.oneshot"))
            if (e.data["path"] == "event:/Corvel/Corvel_reset") ++n;
        return n;
    }
};

// One frame's readings, taken after the step, with t counted from the frame that took the request.
struct Sample {
    double t;
    float alpha;
    bool dark;
    bool canDie;
    float damping;
};

TEST(LifeTimeline, AFallTakenAtT0DarkensOnceHoldsThenBlacksOutFromAboutT0PlusOnePointSeven) {
    Life l;
    l.world.StepSeconds(1);
    l.life().dieFall = true;
    l.world.Step();
    const double t0 = l.world.time();
    EXPECT_FALSE(l.life().dieFall);
    EXPECT_TRUE(l.life().canDie);
    EXPECT_NEAR(l.life().respawnTimer, t0 + 2, 1e-4);
    // One darkening step at once, by the frame time.
    EXPECT_NEAR(l.alpha(), 1.0 / 30, 1e-4);

    // Move the hero away so the respawn step visibly brings him back.
    l.world.Object("Player").transform().SetPosition(Vector3(30, 1, 0));
    std::vector<Sample> s;
    // Runs a full second past the respawn time, so the samples also cover the clearing overlay and
    // the restored damping.
    while (l.world.time() < t0 + 3) {
        l.world.Step();
        s.push_back({l.world.time() - t0, l.alpha(), l.life().noOneCanSee, l.life().canDie, l.damping()});
    }
    // -1 means not seen yet. The first two keep the first matching frame, while canDieUntil is
    // overwritten and so ends as the last one.
    double darkFrom = -1, darkUntil = -1, canDieUntil = -1;
    for (const Sample& x : s) {
        if (x.dark && darkFrom < 0) darkFrom = x.t;
        if (darkFrom >= 0 && !x.dark && darkUntil < 0) darkUntil = x.t;
        if (x.canDie) canDieUntil = x.t;
        // The overlay holds until t0 + 0.5; the camera is held for the whole wait, then damping is 2.
        if (x.t < 0.5 - 1e-3) {
            EXPECT_NEAR(x.alpha, 1.0 / 30, 1e-4) << x.t;
        }
        if (x.t < 2 - 1e-3) {
            EXPECT_EQ(x.damping, 0) << x.t;
        }
        // The margin is a little more than one frame (0.033 s), since the damping may come back on
        // the frame after the respawn time.
        if (x.t > 2 + 0.04) {
            EXPECT_EQ(x.damping, 2) << x.t;
        }
    }
    // The numbers fit a fade that closes 1/30 of the remaining gap to 1 per frame: with the first
    // step, 1 - (29/30)^36 is about 0.705, so 0.7 is passed some 35 frames after t0 + 0.5, near
    // 1.67.
    EXPECT_NEAR(darkFrom, 1.7, 0.05);
    EXPECT_NEAR(canDieUntil, 2, 0.04); // the last waiting frame
    // The dark span is the 0.3 s left until the respawn time plus the few frames the overlay needs
    // to clear from 0.78 to below 0.7.
    EXPECT_GT(darkUntil - darkFrom, 0.3);
    EXPECT_LT(darkUntil - darkFrom, 0.5);
    // Clearing starts from about 0.78 at t0 + 2.
    for (const Sample& x : s)
        if (std::fabs(x.t - 2) < 0.017) {
            // Half a frame is 0.0167 s, so a window of 0.017 catches the sample nearest to 2.
            EXPECT_NEAR(x.alpha, 0.78, 0.02);
        }
    // The flag stays up for about a dozen frames, yet the sound plays once: it is latched, not
    // tied to the flag.
    EXPECT_EQ(l.ResetSounds(), 1);
    // The respawn step ran: back at the start, locks off, rotation as at start.
    EXPECT_NEAR(l.world.Object("Player").transform().position().x, 0, 0.5);
    EXPECT_FALSE(l.world.Get<Entity>("Player").isCreated);
}

TEST(LifeTimeline, FireAndImpaleRunOneSecondLaterWithTheirLocksEndingBeforeTheBlackout) {
    struct Case {
        // The field's name rather than a member pointer, because the request is written through
        // the world by its path.
        const char* request;
        double lockEnds;
    };
    for (const Case c : {Case{"dieFallFire", 2.0}, Case{"dieFallImpale", 2.5}}) {
        Life l;
        l.world.StepSeconds(1);
        l.world.Write(std::string("Player.lifeControl.") + c.request, true);
        l.world.Step();
        const double t0 = l.world.time();
        EXPECT_NEAR(l.life().respawnTimer, t0 + 3, 1e-4) << c.request;
        double darkFrom = -1, unlocked = -1;
        auto& stopper = l.world.Get<playerStopper>("Player");
        while (l.world.time() < t0 + 3.5) {
            l.world.Step();
            const double t = l.world.time() - t0;
            if (l.life().noOneCanSee && darkFrom < 0) darkFrom = t;
            if (t < c.lockEnds - 0.04) {
                EXPECT_TRUE(stopper.disableInput && stopper.disableJump && stopper.disableShoot);
            }
            // These flags are down while their own lock runs and come up again when it ends, so
            // the first frame that reads true marks the end of the lock.
            if (unlocked < 0 && (std::string(c.request) == "dieFallFire" ? l.life().canDieFallFire
                                                                         : l.life().canDieFallImpale))
                unlocked = t;
        }
        // One second later than for a plain fall, as the respawn time is t0 + 3 here: the blackout
        // again begins about 0.3 s ahead of it.
        EXPECT_NEAR(darkFrom, 2.7, 0.05) << c.request;
        EXPECT_NEAR(unlocked, c.lockEnds, 0.04) << c.request;
        EXPECT_LT(unlocked, darkFrom);
        // The blackout released the locks.
        EXPECT_FALSE(stopper.disableInput || stopper.disableJump || stopper.disableShoot);
    }
}

// The controller sees two raised flags, not the order they were written in, so "last" means the
// one it handles last. The impale's 3 s replaces the fall's 2 s.
TEST(LifeRequests, TwoRequestsInOneFrameAreBothTakenAndTheLastSetsTheRespawnTime) {
    Life l;
    l.world.Step();
    l.life().dieFall = true;
    l.life().dieFallImpale = true;
    l.world.Step();
    const float now = l.world.time();
    EXPECT_FALSE(l.life().dieFall || l.life().dieFallImpale);
    EXPECT_NEAR(l.life().respawnTimer, now + 3, 1e-4);
    // The impale lock has its own timer, which ends half a second before the respawn time set in
    // the same step.
    EXPECT_NEAR(l.life().respawnTimerImpale, now + 2.5f, 1e-4);
    EXPECT_TRUE(l.life().playerNotMine);
    EXPECT_FALSE(l.life().canDieFallImpale);
    EXPECT_EQ(l.world.Get<platform::Rigidbody>("Player").drag, 99);
    EXPECT_TRUE(l.world.Get<playerStopper>("Player").disableInput);
}

TEST(LifeRequests, ARequestDuringAPendingDeathMovesTheRespawnTimeAndKeepsTheOverlay) {
    Life l;
    l.world.Step();
    l.life().dieFall = true;
    l.world.Step();
    l.world.StepSeconds(1);
    const float before = l.alpha();
    // Makes sure the fade is well under way; with the overlay still at its first step of 1/30 the
    // comparisons below would show little.
    ASSERT_GT(before, 0.2f);
    l.life().dieFallWolf = true;
    l.world.Step();
    const float now = l.world.time();
    // The new time counts from this request, so the first death's remaining second is dropped
    // rather than added.
    EXPECT_NEAR(l.life().respawnTimer, now + 2, 1e-4);
    EXPECT_TRUE(l.life().canDie);
    EXPECT_EQ(l.damping(), 0);
    // This frame darkens once more (the old fade time has passed); then it holds again.
    const float after = l.alpha();
    EXPECT_GT(after, before);
    // Five frames are about 0.17 s, which falls within the renewed hold.
    l.world.Step(5);
    EXPECT_NEAR(l.alpha(), after, 1e-5);
    EXPECT_EQ(l.damping(), 0);
}

TEST(LifeThresholds, AnAlphaOfExactlyPointSevenChangesNeitherTheFlagNorTheSoundLatch) {
    // Runs from both sides of the threshold, because a comparison that included 0.7 could show up
    // from one side and go unnoticed from the other.
    for (bool alreadyDark : {false, true}) {
        Life l;
        l.world.Step();
        // At x = 5 he is clearly away from the start, so his x tells afterwards whether the
        // respawn step ran.
        l.world.Object("Player").transform().SetPositionAndRotation(Vector3(5, 1, 0),
                                                                    Quaternion::Euler(0, 0, 0));
        l.life().noOneCanSee = alreadyDark;
        // The latch is the flag's opposite: armed while the screen is light, used up while it is
        // dark.
        l.life().playResetSound = !alreadyDark;
        // Keep the overlay from clearing in this frame: the respawn time lies ahead, no death pending.
        l.life().respawnTimer = l.world.time() + 10;
        l.SetAlpha(0.7f);
        l.world.Step();
        EXPECT_EQ(l.life().noOneCanSee, alreadyDark);
        EXPECT_EQ(l.life().playResetSound, !alreadyDark);
        EXPECT_EQ(l.ResetSounds(), 0);
        const auto& t = l.world.Object("Player").transform();
        // Not rotated in that frame; the respawn step runs only when the flag was already up.
        EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 0, 0)), 0, 1e-3) << alreadyDark;
        EXPECT_NEAR(t.position().x, alreadyDark ? 0 : 5, 0.2) << alreadyDark;
    }
}

TEST(LifeThresholds, AnOpaqueOverlayAtLevelStartGivesABlackoutInTheFirstFrames) {
    herotest::SceneOptions o;
    o.overlayAlpha = 1;
    Life l(o);
    l.world.Step();
    EXPECT_TRUE(l.life().noOneCanSee);
    EXPECT_EQ(l.ResetSounds(), 1);
    // No death is pending, so the overlay simply clears; the second count shows that passing 0.7
    // downward plays nothing.
    l.world.StepSeconds(1);
    EXPECT_FALSE(l.life().noOneCanSee);
    EXPECT_LT(l.alpha(), 0.7f);
    EXPECT_EQ(l.ResetSounds(), 1);
}

TEST(LifeRespawn, ARagdollDeathDropsTheDogAndTheBlackoutPutsItBack) {
    herotest::SceneOptions o;
    o.haveTuvo = true;
    o.grabbed = true;
    o.dogX = -20; // within the leash's quiet range
    Life l(o);
    l.world.Step();
    l.life().dieFall = true;
    // Raised together with the fall, which brings the respawn time; the blackout must lower this
    // flag again.
    l.life().dieFallSpikes = true;
    l.world.Step();
    auto& bag = l.world.Get<pickupTuvo>("Player");
    EXPECT_FALSE(bag.grabbed);
    // Both are switched off by hand, so finding them on later proves that the blackout turned them
    // on.
    l.world.Get<platform::SkinnedMeshRenderer>("Player/BagFull").SetEnabled(false);
    l.world.Object("Player/Mesh").SetActive(false);
    // The time limit turns a blackout that never comes into a failed check below instead of an
    // endless loop.
    while (!l.life().noOneCanSee && l.world.time() < 5)
        l.world.Step();
    EXPECT_TRUE(bag.grabbed);
    EXPECT_FALSE(l.life().dieFallSpikes);
    EXPECT_TRUE(l.world.Get<platform::SkinnedMeshRenderer>("Player/BagFull").enabled());
    EXPECT_TRUE(l.world.Object("Player/Mesh").activeSelf());
}

TEST(LifeLeash, BetweenOneFiftyAndTheResetDistanceTheScreenOnlyDimsToAboutDOverFiveHundredPlusD) {
    struct Case {
        float d;
        float settled;
    };
    // d / (500 + d) is where a darkening weighted d / 500 balances a clearing weighted 1: 300 /
    // 800 = 0.375 and 500 / 1000 = 0.5, both below the 0.7 of a blackout. At 100 the leash is
    // still quiet.
    for (const Case c : {Case{100, 0}, Case{300, 300.f / 800}, Case{500, 0.5f}}) {
        herotest::SceneOptions o;
        o.haveTuvo = true;
        o.dogX = -c.d;
        Life l(o);
        l.world.StepSeconds(4);
        EXPECT_NEAR(l.alpha(), c.settled, 0.015) << c.d;
        EXPECT_FALSE(l.life().noOneCanSee);
    }
}

TEST(LifeLeash, BeyondTheResetDistanceABlackoutComesWithoutARequest) {
    herotest::SceneOptions o;
    o.haveTuvo = true;
    o.dogX = -400;
    o.tuvoResetDistance = 350;
    Life l(o);
    // Puts him 420 from the dog's starting place, past the limit of 350, and away from his own
    // start.
    l.world.Object("Player").transform().SetPosition(Vector3(20, 1, 0));
    int frames = 0;
    while (!l.life().noOneCanSee && frames < 30) {
        l.world.Step();
        ++frames;
    }
    EXPECT_TRUE(l.life().noOneCanSee);
    // An ordinary death needs about 50 frames to get dark, so fewer than 10 shows that the leash
    // darkens much faster.
    EXPECT_LT(frames, 10);
    EXPECT_FALSE(l.life().canDie);
    EXPECT_TRUE(l.world.Get<pickupTuvo>("Player").grabbed);
}

TEST(LifeLeash, WithoutTheDogThereIsNoLeash) {
    herotest::SceneOptions o;
    o.dogX = -400;
    o.tuvoResetDistance = 100;
    Life l(o);
    l.world.StepSeconds(2);
    // An exact zero, not a small value: without the dog the distance must not touch the overlay at
    // all.
    EXPECT_EQ(l.alpha(), 0);
    EXPECT_FALSE(l.world.Get<pickupTuvo>("Player").grabbed);
}

TEST(LifeFailures, AMissingCameraEndsOnlyThatFrameStepAndRequestsAreNotLost) {
    Life l;
    l.world.Step();
    // Cleared after the first step, so the controller has started with a valid camera and loses it
    // in play.
    l.life().myCamera = nullptr;
    l.life().dieFall = true;
    l.world.Step();
    EXPECT_FALSE(l.life().dieFall); // taken before the camera is used
    l.world.StepSeconds(3);
    EXPECT_FALSE(l.world.Logs(platform::LogLevel::Error).empty());
    // While the camera is missing the frame's step ends at the camera hold, before any fade: the screen
    // never went dark, and once the respawn time passed the rest of the step runs again.
    EXPECT_FALSE(l.life().canDie);
    EXPECT_FALSE(l.life().noOneCanSee);
    EXPECT_LT(l.alpha(), 0.05f);
}

} // namespace
