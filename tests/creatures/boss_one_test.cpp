// The first boss's fight controller: the order effects inside its frame (the hit pulse, the phase cues a
// frame late, the flaps' parameter a frame behind), the attack target with its ties, the strike, arm,
// laugh, flicker and end sequences on their clocks, the music, the achievement and the partial and full
// reset in the respawn blackout.
#include <gtest/gtest.h>

#include <functional>

#include "creatures/bossOne.h"
#include "flow/SmoothCameraFollow.h"
#include "flow/pauseMenu.h"
#include "hero/Checkpoint.h"
#include "hero/playerStopper.h"
#include "hero/withoutdying.h"
#include "mobile/AchievementIds.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/creatures/BossOneScene.h"
#include "world/Rotation.h"

namespace {

using bossonetest::kX;

class BossOne : public platetest::Level {
protected:
    void SetUp() override { BuildWith(bossonetest::BossObjects()); }
    bossOne& boss() { return w->Get<bossOne>("BossOne"); }
    platform::Animator& anim() { return w->Get<platform::Animator>("BossOne"); }
    // The state machine is in `state` from the next frame on.
    void Enter(const std::string& state) {
        anim().Play(state);
        w->Step();
        ASSERT_EQ(anim().currentStateName(0), state);
    }
    bool Param(const char* name) { return anim().GetBool(name); }
    bool Active(const std::string& path) { return w->Object(path).activeSelf(); }
    bool Collider(const std::string& path) { return w->Get<platform::BoxCollider>(path).enabled(); }
    bool Emits(const std::string& path) { return w->Get<platform::ParticleSystem>(path).emissionEnabled; }
    // The frames, counted from the next one, in which `probe` changes, with its values.
    std::vector<std::pair<int, bool>> Changes(const std::function<bool()>& probe, double seconds) {
        std::vector<std::pair<int, bool>> out;
        bool last = probe();
        const int frames = static_cast<int>(seconds * 30 + 0.5);
        for (int f = 1; f <= frames; ++f) {
            w->Step();
            const bool now = probe();
            if (now != last) out.emplace_back(f, now);
            last = now;
        }
        return out;
    }
    // A wait of s seconds started in frame 0 ends in the first frame at or past s.
    static int FrameOf(double s) { return static_cast<int>(std::ceil(s * 30 - 1e-6)); }
    int Unlocks() {
        const std::string id = Zorvik::AchievementIds::Of("ACH_FIRST_BOSS");
        int n = 0;
        for (const auto& e : w->Events("services.facade"))
            if (e.data.value("id", "") == id) ++n;
        return n;
    }
    void PassCheckpoint() {
        MoveHero(60);
        w->Step(2);
        ASSERT_TRUE(w->Get<Checkpoint>("BossCheck").playerEntered);
        MoveHero(0);
        w->Step();
    }
};

// The hit pulse: contacts since the last frame become one frame of "IsHit"; the first hit is the state
// machine reaching "IdleSwipeLaser", its cue plays a frame later; the second is the first contact after it.
TEST_F(BossOne, HeadContactsBecomeOnePulseAndTheHitsAndTheirCuesFollowTheFrameOrder) {
    const char* cue = "event:/Boss01/Rock_Hit";
    // Before "IdleSwipeLaser" a contact pulses and nothing more, however many arrive.
    boss().bossIsHit = true;
    boss().bossIsHit = true;
    w->Step();
    EXPECT_TRUE(Param("IsHit"));
    EXPECT_FALSE(boss().bossIsHit);
    EXPECT_FALSE(boss().firstHit);
    EXPECT_FALSE(boss().secondHit);
    w->Step();
    EXPECT_FALSE(Param("IsHit"));
    // The first hit; the cue comes in the frame after.
    Enter("IdleSwipeLaser");
    w->Step();
    EXPECT_TRUE(boss().firstHit);
    EXPECT_TRUE(Param("WasHitOnce"));
    EXPECT_FALSE(Param("WasHitTwice"));
    EXPECT_EQ(OneShots(cue), 0);
    w->Step();
    EXPECT_EQ(OneShots(cue), 1);
    // A contact while the first hit stands is the second; in "IdleSwipeLaser" it marks "WasHitTwice" at once.
    boss().bossIsHit = true;
    w->Step();
    EXPECT_TRUE(boss().secondHit);
    EXPECT_TRUE(Param("IsHit"));
    EXPECT_TRUE(Param("WasHitTwice"));
    EXPECT_EQ(OneShots(cue), 1);
    w->Step(5);
    EXPECT_EQ(OneShots(cue), 2); // once each
}

TEST_F(BossOne, TheSecondHitWaitsForTheFirstAndWasHitTwiceForIdleSwipeLaser) {
    // A contact in the very frame that first sees "IdleSwipeLaser" is not yet the second hit.
    anim().Play("IdleSwipeLaser");
    w->Step();
    boss().bossIsHit = true;
    w->Step();
    EXPECT_TRUE(boss().firstHit);
    EXPECT_FALSE(boss().secondHit);
    // Elsewhere the second hit sets no "WasHitTwice" until the machine is back in "IdleSwipeLaser".
    Enter("Hit_Left");
    boss().bossIsHit = true;
    w->Step();
    EXPECT_TRUE(boss().secondHit);
    EXPECT_FALSE(Param("WasHitTwice"));
    Enter("IdleSwipeLaser");
    w->Step();
    EXPECT_TRUE(Param("WasHitTwice"));
}

TEST_F(BossOne, TheFlapsParameterAndTheGateSoundTakeTheFlapsOfTheFrameBefore) {
    // Pressing the middle plate opens the flaps in the frame the plate is seen pressed; "DoorsAreOpen"
    // follows a frame later, the opening sound with it, once per opening.
    // A crate on the middle plate holds it; the side gears are home.
    BuildWith(bossonetest::BossObjects() + "," + platetest::Weight("Crate", "Pushable", kX, 0.7f, 5));
    int opened = -1, param = -1, sound = -1;
    for (int f = 1; f <= 30 && sound < 0; ++f) {
        w->Step();
        if (opened < 0 && boss().openFlaps) opened = f;
        if (param < 0 && Param("DoorsAreOpen")) param = f;
        if (sound < 0 && OneShots("event:/Boss01/B1_Gate_Open") > 0) sound = f;
    }
    ASSERT_GT(opened, 0);
    EXPECT_EQ(param, opened + 1);
    EXPECT_EQ(sound, opened + 1);
    w->Step(30);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Gate_Open"), 1);
}

// The plate marker strictly nearest the hero is the target; ties change nothing.
TEST_F(BossOne, TheNearestPlateMarkerIsTheTargetAndTiesLeaveTheBools) {
    struct Case {
        const char* what;
        float x;
        bool one, two, three, laserLeft;
    };
    // From "one, laser left" (hero at 0), step by step.
    const Case cases[] = {
        {"near two", kX - 2, false, true, false, true},
        {"tie of one and two keeps two", kX - 7.5f, false, true, false, true},
        {"near one", kX - 14, true, false, false, true},
        {"near three", kX + 14, false, false, true, false},
        {"tie of two and three keeps three", kX + 7.5f, false, false, true, false},
        {"dead centre: two, the laser as it was", kX, false, true, false, false},
    };
    w->Step();
    EXPECT_TRUE(Param("HitBtnOne"));
    EXPECT_TRUE(Param("LaserLeft"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->Object("Player").Need<platform::Rigidbody>().constraints = platform::Freeze::All;
        w->Object("Player").transform().SetPosition(Vector3(c.x, 1, 0));
        w->Step();
        EXPECT_EQ(Param("HitBtnOne"), c.one);
        EXPECT_EQ(Param("HitBtnTwo"), c.two);
        EXPECT_EQ(Param("HitBtnThree"), c.three);
        EXPECT_EQ(Param("LaserLeft"), c.laserLeft);
    }
}

TEST_F(BossOne, AStrikeOpensTheHammerWindowShakesAndRearmsOnItsClock) {
    Enter("HammerUp_Left");
    w->Step(3);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Hammer_Charge"), 1); // once per raise
    EXPECT_TRUE(boss().HammerSlam);
    anim().Play("HammerDown_Left");
    w->Step(); // frame 0 of the strike is the next
    auto& b = boss();
    std::vector<std::pair<int, bool>> collider, shake, wave, rearm, smoke;
    bool c0 = false, s0 = false, h0 = false, r0 = false, m0 = false;
    for (int f = 0; f <= FrameOf(7) + 1; ++f) {
        w->Step();
        const bool c = Collider("bossHammerCollider"), s = Active("CamShaker"), h = b.shockHammer,
                   r = b.canShakeCam, m = Emits("hammerSmokeOne");
        if (c != c0) collider.emplace_back(f, c);
        if (s != s0) shake.emplace_back(f, s);
        if (h != h0) wave.emplace_back(f, h);
        if (r != r0 && f > 0) rearm.emplace_back(f, r);
        if (m != m0) smoke.emplace_back(f, m);
        c0 = c, s0 = s, h0 = h, r0 = r, m0 = m;
        if (f == 0) {
            EXPECT_FALSE(r); // closed in the frame that starts it
            EXPECT_EQ(OneShots("event:/Boss01/B1_Hammer_Hit"), 1);
            EXPECT_EQ(OneShots("event:/Boss01/Hammer_Impact"), 1);
        }
    }
    const int open = FrameOf(0.25), shut = FrameOf(0.35), waveEnd = FrameOf(0.55), still = FrameOf(1.75);
    EXPECT_EQ(collider, (std::vector<std::pair<int, bool>>{{open, true}, {shut, false}}));
    EXPECT_EQ(wave, (std::vector<std::pair<int, bool>>{{open, true}, {waveEnd, false}}));
    EXPECT_EQ(smoke, (std::vector<std::pair<int, bool>>{{open, true}, {waveEnd, false}}));
    // The shaker follows the flag at the end of the same frame.
    EXPECT_EQ(shake, (std::vector<std::pair<int, bool>>{{open + 1, true}, {still + 1, false}}));
    // Re-armed at 6.75 s; the machine still in the strike state starts it again in the next frame.
    EXPECT_EQ(rearm, (std::vector<std::pair<int, bool>>{{FrameOf(6.75), true}, {FrameOf(6.75) + 1, false}}));
    // The strike sounds played once; the shockwave grew toward its scale while it landed.
    EXPECT_EQ(OneShots("event:/Boss01/B1_Hammer_Hit"), 1);
    EXPECT_TRUE(b.canFlickerHit);
    // Staying in the strike state starts it again once re-armed, without new strike sounds.
    EXPECT_EQ(b.RunningCount("CamShakeHammer"), 1);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Hammer_Hit"), 1);
}

TEST_F(BossOne, TheShockwaveGrowsByATenthOfAFrameTimesTenTowardItsScale) {
    boss().shockHammer = true;
    w->Step();
    const float k = 10.f / 30;
    EXPECT_NEAR(w->Object("shockwave").transform().localScale().x, 0.4f * k, 1e-5);
    EXPECT_NEAR(w->Object("shockwave").transform().localScale().y, 0.014f * k, 1e-6);
    w->Step();
    EXPECT_NEAR(w->Object("shockwave").transform().localScale().x, 0.4f * (1 - (1 - k) * (1 - k)), 1e-5);
    EXPECT_FLOAT_EQ(w->Object("shockwaveArm").transform().localScale().x, 0);
}

TEST_F(BossOne, TheFistWindowIsTheFirstThirdOfASecondAndItsShakeFollows) {
    anim().Play("HammerDown_Right");
    w->Step();
    auto& b = boss();
    std::vector<std::pair<int, bool>> collider, arm, shake;
    bool c0 = false, a0 = false, s0 = false;
    for (int f = 0; f <= FrameOf(6.55); ++f) {
        w->Step();
        const bool c = Collider("bossFistCollider"), a = b.shockArm, s = b.shakeCam;
        if (c != c0) collider.emplace_back(f, c);
        if (a != a0) arm.emplace_back(f, a);
        if (s != s0) shake.emplace_back(f, s);
        c0 = c, a0 = a, s0 = s;
    }
    EXPECT_EQ(collider, (std::vector<std::pair<int, bool>>{{0, true}, {FrameOf(0.35), false}}));
    EXPECT_EQ(arm, (std::vector<std::pair<int, bool>>{{FrameOf(0.05), true}, {FrameOf(0.35), false}}));
    EXPECT_EQ(shake, (std::vector<std::pair<int, bool>>{{FrameOf(0.35), true}, {FrameOf(1.55), false}}));
    EXPECT_TRUE(b.canShakeCam);
    EXPECT_FALSE(Collider("bossHammerCollider"));
}

TEST_F(BossOne, TheLaughRainsTwiceAndAStrikeDuringAShakeStartsNothingButItsSounds) {
    Enter("Laughing");
    auto& b = boss();
    const auto rain = Changes([&] { return b.releaseRocks; }, 6.2);
    ASSERT_EQ(rain.size(), 4u);
    const int f0 = rain[0].first - FrameOf(0.5);
    EXPECT_EQ(rain[1].first - f0, FrameOf(2.7));
    EXPECT_EQ(rain[2].first - f0, FrameOf(3.7));
    EXPECT_EQ(rain[3].first - f0, FrameOf(5.9));
    EXPECT_EQ(OneShots("event:/Boss01/B1_Earthquake"), 1);
    EXPECT_FALSE(b.canShakeCam);
    // While it runs a strike shakes nothing and opens no window, yet its sounds play.
    Enter("HammerUp_Mid");
    Enter("HammerDown_Mid");
    w->Step(15);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Hammer_Hit"), 1);
    EXPECT_EQ(b.RunningCount("CamShakeHammer"), 0);
    EXPECT_FALSE(b.shockHammer);
    EXPECT_FALSE(Collider("bossHammerCollider"));
}

TEST_F(BossOne, WakingRunsTheStartFlickerWithTheMusicAndTheHum) {
    auto& b = boss();
    w->Step(2);
    EXPECT_FALSE(Active("BossOne/ChestLight"));
    EXPECT_FALSE(w->Get<::Rotation>("BossOne/Gear").enabled());
    b.startBoss = true;
    const uint64_t music = b.bossOneMusic.id();
    w->Step();
    EXPECT_TRUE(Param("StartBoss"));
    EXPECT_FALSE(Param("BackToStart"));
    EXPECT_TRUE(w->Get<::Rotation>("BossOne/Gear").enabled());
    EXPECT_FALSE(b.canFlicker);
    EXPECT_EQ(Starts("event:/Boss01/B1_Music", music), 1);
    const auto chest = Changes([&] { return Active("BossOne/ChestLight"); }, 1.5);
    // On at 1 s, then every 0.02 s (a frame each at this frame time) off and on, ending on.
    ASSERT_EQ(chest.size(), 7u);
    EXPECT_EQ(chest[0], (std::pair<int, bool>{FrameOf(1), true}));
    for (size_t i = 1; i < chest.size(); ++i)
        EXPECT_EQ(chest[i], (std::pair<int, bool>{chest[0].first + static_cast<int>(i), i % 2 == 0}));
    EXPECT_TRUE(Active("BossOne/Eye"));
    EXPECT_TRUE(w->Get<platform::MeshRenderer>("BossOne/LaserCylinder").enabled());
    EXPECT_EQ(Clips("BossOne/Electricity"), 1);
    EXPECT_EQ(Starts("event:/Boss01/B1_Music", music), 1);
    EXPECT_TRUE(w->Logged("ON"));
    // The chest light's range is 10 to 100 by the noise, also while the light is dark.
    const float range = w->Get<platform::Light>("BossOne/ChestLight").range;
    EXPECT_GE(range, 10);
    EXPECT_LE(range, 100);
    // The pause holds the music.
    w->Get<pauseMenu>("PauseMenu").paused = true;
    w->Step();
    EXPECT_TRUE(b.bossOneMusic.paused());
    w->Get<pauseMenu>("PauseMenu").paused = false;
    w->Step();
    EXPECT_FALSE(b.bossOneMusic.paused());
}

TEST_F(BossOne, TheHitFlickerNeedsAStrikeBetweenAndTheDeathFlickerStopsTheMusic) {
    auto& b = boss();
    b.startBoss = true;
    w->StepSeconds(1.5);
    Enter("Hit_Mid");
    w->Step();
    EXPECT_FALSE(b.canFlickerHit);
    EXPECT_FALSE(b.lookHead);
    w->StepSeconds(1);
    EXPECT_TRUE(Active("BossOne/Eye"));
    EXPECT_EQ(b.RunningCount("chestFlickerHit"), 0);
    // A dying state with no strike since: no flicker, the music plays on.
    Enter("Dying_Left");
    w->Step();
    EXPECT_EQ(OneShots("event:/Boss01/B1_Death"), 0);
    EXPECT_EQ(Stops("event:/Boss01/B1_Music"), 0);
    EXPECT_TRUE(b.bossDead); // the end runs all the same
    // With a strike in between, the death flicker plays, stops the music and lights the smoke.
    SetUp();
    auto& c = boss();
    c.startBoss = true;
    w->StepSeconds(1.5);
    Enter("HammerDown_Mid");
    Enter("Dying_Mid");
    w->Step();
    EXPECT_EQ(OneShots("event:/Boss01/B1_Death"), 1);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Background_End"), 1);
    EXPECT_EQ(Stops("event:/Boss01/B1_Music"), 1);
    EXPECT_FALSE(Emits("BossOne/SmokeDie"));
    w->StepSeconds(0.21);
    EXPECT_TRUE(Emits("BossOne/SmokeDie"));
    w->StepSeconds(0.5);
    EXPECT_FALSE(Active("BossOne/Eye"));
    EXPECT_FALSE(Active("BossOne/ChestLight"));
    // The end waits for the hammer's shake to re-arm.
    EXPECT_FALSE(c.bossDead);
    w->StepSeconds(6.8);
    EXPECT_TRUE(c.bossDead);
}

TEST_F(BossOne, TheEndUnlocksTheAchievementOnlyWithoutADeathAndReleasesTheEndRocks) {
    for (const bool died : {false, true}) {
        SCOPED_TRACE(died ? "died" : "no death");
        SetUp();
        w->Get<withoutdying>("BossChallenge").start();
        if (died) StepThroughBlackout();
        Enter("Dying_Right");
        w->Step();
        auto& b = boss();
        EXPECT_TRUE(b.bossDead);
        EXPECT_FALSE(b.lookHead);
        EXPECT_EQ(Unlocks(), died ? 0 : 1);
        const float y = Pos("EndRockBig").y;
        w->StepSeconds(0.75);
        EXPECT_FLOAT_EQ(Pos("EndRockBig").y, y);
        EXPECT_EQ(OneShots("event:/Environment/ENV_Earthquake"), 0);
        w->StepSeconds(0.1);
        EXPECT_EQ(OneShots("event:/Environment/ENV_Earthquake"), 1);
        w->StepSeconds(1);
        EXPECT_LT(Pos("EndRockBig").y, y - 1);
        EXPECT_FLOAT_EQ(Pos("EndRockBig").x, 24);
        EXPECT_EQ(w->Get<platform::Rigidbody>("EndRockSmall").constraints,
                  platform::Freeze::Rotation | platform::Freeze::PositionZ);
        // Without a first hit the end re-arms the shakes 20 s after the quake's end: it runs again.
        w->StepSeconds(21);
        EXPECT_EQ(Unlocks(), died ? 0 : 2);
    }
}

TEST_F(BossOne, AfterAWinTheEndDoesNotRunAgain) {
    Enter("IdleSwipeLaser");
    w->Step();
    ASSERT_TRUE(boss().firstHit);
    Enter("Dying_Mid");
    w->StepSeconds(30);
    EXPECT_FALSE(boss().canShakeCam);
    EXPECT_EQ(boss().RunningCount("bossEnd"), 0);
    EXPECT_TRUE(boss().bossDead);
}

// Before the fight's checkpoint a death puts the whole fight back; after it, only the shake, the end and
// the weapon colliders.
TEST_F(BossOne, TheBlackoutResetsTheWholeFightBeforeTheCheckpointAndLittleAfterIt) {
    for (const bool passed : {false, true}) {
        SCOPED_TRACE(passed ? "checkpoint passed" : "before the checkpoint");
        SetUp();
        if (passed) PassCheckpoint();
        auto& b = boss();
        b.startBoss = true;
        w->StepSeconds(1.5);
        Enter("IdleSwipeLaser");
        w->Step();
        b.bossIsHit = true;
        w->Step(2);
        ASSERT_TRUE(b.secondHit);
        Enter("Dying_Mid");
        w->Step();
        ASSERT_TRUE(b.bossDead);
        w->StepSeconds(4); // the end rocks fell
        const Vector3 bigRock = Pos("EndRockBig");
        Enter("HammerDown_Left"); // a strike with its window coming
        const int endsBefore = OneShots("event:/Boss01/B1_Background_End");
        const int stopsBefore = Stops("event:/Boss01/B1_Music");
        Blackout();
        int frames = 0;
        w->Step();
        while (life().noOneCanSee && frames < 90) {
            ++frames;
            EXPECT_FALSE(Active("CamShaker"));
            w->Step();
        }
        ASSERT_GT(frames, 1);
        EXPECT_FALSE(b.bossDead);
        EXPECT_EQ(b.RunningCount("bossEnd"), 0);
        EXPECT_FALSE(Collider("bossHammerCollider"));
        const int ends = OneShots("event:/Boss01/B1_Background_End") - endsBefore;
        if (!passed) {
            EXPECT_FALSE(b.startBoss);
            EXPECT_FALSE(b.firstHit);
            EXPECT_FALSE(b.secondHit);
            EXPECT_FALSE(Param("WasHitOnce"));
            EXPECT_FALSE(Param("WasHitTwice"));
            EXPECT_TRUE(Param("BackToStart"));
            EXPECT_FALSE(Param("StartBoss"));
            EXPECT_TRUE(b.canFlicker);
            EXPECT_TRUE(b.canPlayMusic);
            EXPECT_FALSE(Active("BossOne/Eye"));
            EXPECT_GE(ends, frames); // once per blackout frame
            EXPECT_EQ(Pos("EndRockBig"), Vector3(24, 20, 0));
            EXPECT_EQ(w->Get<platform::Rigidbody>("EndRockBig").constraints, platform::Freeze::All);
            // The next wake-up starts the music again.
            b.startBoss = true;
            w->Step();
            EXPECT_EQ(Starts("event:/Boss01/B1_Music"), 2);
        } else {
            EXPECT_TRUE(b.startBoss);
            EXPECT_TRUE(b.firstHit);
            EXPECT_TRUE(b.secondHit);
            EXPECT_TRUE(Param("WasHitTwice"));
            EXPECT_EQ(ends, 0);
            EXPECT_EQ(Pos("EndRockBig"), bigRock);
            EXPECT_EQ(Stops("event:/Boss01/B1_Music"), stopsBefore);
        }
        // The strike that was under way still opens its window later, on its own clock.
        w->StepSeconds(7);
        EXPECT_FALSE(Collider("bossHammerCollider"));
    }
}

TEST_F(BossOne, TheNeckFollowsTheHeroOutsideTheHitLaserAndDormantStates) {
    struct Case {
        const char* state;
        bool looks;
    };
    for (const Case c : {Case{"IdleDecideHammer", true}, Case{"Laser_Right-Left2", false},
                         Case{"Hit_Right", false}, Case{"Inactive", false}, Case{"Laughing2", true}}) {
        SCOPED_TRACE(c.state);
        SetUp();
        Enter(c.state);
        MoveHero(kX + 12);
        w->Step();
        EXPECT_EQ(boss().lookHead, c.looks);
        const Vector3 neck = Pos("BossOne/Neck");
        const Vector3 toHero = (Pos("Player") - neck).normalized();
        const float along = Vector3::Dot(w->Object("BossOne/Neck").transform().forward(), toHero);
        if (c.looks)
            EXPECT_GT(along, 0.9999f);
        else
            EXPECT_LT(along, 0.99f);
    }
}

TEST_F(BossOne, IdleDecideHammerFreesTheHeroAndTheLaserStatesShowTheLaserAndRearmItsCharge) {
    auto& b = boss();
    w->Object("Player").Need<playerStopper>().disableInput = true;
    Enter("IdleDecideSwipeLaser");
    w->Step(3);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Laser_Charge"), 1);
    EXPECT_TRUE(w->Object("Player").Need<playerStopper>().disableInput);
    Enter("Laser_Left-Right");
    w->Step();
    EXPECT_TRUE(Active("BossOne/Laser"));
    EXPECT_TRUE(b.LaserCharge);
    Enter("IdleDecideSwipeLaser2");
    w->Step();
    EXPECT_FALSE(Active("BossOne/Laser"));
    EXPECT_EQ(OneShots("event:/Boss01/B1_Laser_Charge"), 2);
    Enter("IdleDecideHammer");
    w->Step();
    EXPECT_FALSE(w->Object("Player").Need<playerStopper>().disableInput);
}

TEST_F(BossOne, TheHeroWalkingUnderTheBossPlaysItsGreetingEachTime) {
    MoveHero(kX);
    w->Step(3);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Background_Begin"), 1);
    MoveHero(kX - 10);
    w->Step(3);
    MoveHero(kX);
    w->Step(3);
    EXPECT_EQ(OneShots("event:/Boss01/B1_Background_Begin"), 2);
}

} // namespace
