// The hero kit's instant killers: fire, spikes, the first boss's arm, falling objects and deep water,
// for the hero's body, his probe and the dog; what each counts and requests, the locks that guard the
// counts, and their world reset.
#include <gtest/gtest.h>

#include "flow/SmoothCameraFollow.h"
#include "hero/deathByFire.h"
#include "hero/drowner.h"
#include "hero/pickupTuvo.h"
#include "hero/playerStopper.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HazardScene.h"

namespace {

// The objects the hazards drive, by the names their scripts and the tests use. The animator
// declares the five flags that Bool can read, and the boss colliders sit 300 and more up, out of
// the hero's way. There is no comma at the end, so Build adds one before a test's own objects.
const char* kKit = R"(
    {"name": "HeroAnim", "components": [{"type": "Animator", "controller": {"parameters": [
        {"name": "OnFire"}, {"name": "SpikeSide"}, {"name": "SpikeDownOne"}, {"name": "SpikeDownTwo"},
        {"name": "Drown"}]}}]},
    {"name": "InnerCore", "components": [{"type": "ParticleEmitter"}]},
    {"name": "OuterCore", "components": [{"type": "ParticleEmitter"}]},
    {"name": "InnerCoreTuvo", "components": [{"type": "ParticleEmitter"}]},
    {"name": "OuterCoreTuvo", "components": [{"type": "ParticleEmitter"}]},
    {"name": "bossHammerCollider", "position": [0, 300, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "bossFistCollider", "position": [0, 310, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "shockwave"}, {"name": "shockwaveArm"})";

// A hazard whose trigger is 2 wide and 4 high, so at the default x it spans 9 to 11 across and -1
// to 3 in height. The keys are pasted behind the last property and must be empty or begin with a
// comma. Without keys it acts as fire, so the other kinds switch "fire" off themselves when they
// want no flames.
std::string Killer(const std::string& keys, float x = 10) {
    return R"({"name": "Killer", "position": [)" + std::to_string(x) + R"(, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]},
        {"type": "deathByFire", "innerCore": "InnerCore", "outerCore": "OuterCore", "playeranim": "HeroAnim")" +
           keys + "}]}";
}

struct Killers : hazardtest::Level {
    // Hides the base class's Build, so the call inside has to be qualified or it would call itself
    // without end.
    void Build(const std::string& extra) { Level::Build(std::string(kKit) + "," + extra); }
    bool Bool(const char* name) { return w->Get<platform::Animator>("HeroAnim").GetBool(name); }
    bool Emits(const char* name) { return w->Get<platform::ParticleEmitter>(name).emit; }
};

TEST_F(Killers, EachKillerCountsItsCauseAndRequestsItsDeathWhenTheHeroEnters) {
    // The columns do not simply follow the cause: the boss's arm counts as a squash, yet it sets
    // "OnFire" and plays the impaled sound, even with "fire" off.
    const struct {
        const char* name;
        const char* keys;
        int fire, impale, squash;
        const char* anim;
        int fireSounds, impaleSounds;
    } cases[] = {
        // Body and probe enter in one step and both count: the locks turn only on the next frame.
        {"fire", "", 2, 0, 0, "OnFire", 2, 0},
        {"spikes from below", R"(, "fire": false, "spikeDown": true)", 0, 1, 0, "SpikeDownTwo", 0, 1},
        {"spikes from the side", R"(, "fire": false, "spikeSide": true)", 0, 1, 0, "SpikeSide", 0, 1},
        {"the boss's arm", R"(, "fire": false, "bossOneArm": true)", 0, 0, 1, "OnFire", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so counts, sounds and flags from the previous killer do not
        // carry over into the exact numbers below.
        Build(Killer(c.keys));
        EXPECT_FALSE(Emits("InnerCore"));
        MoveHero(10);
        w->Step();
        EXPECT_EQ(deaths().deathFire, c.fire);
        EXPECT_EQ(deaths().deathImpale, c.impale);
        EXPECT_EQ(deaths().deathSquash, c.squash);
        EXPECT_TRUE(Bool(c.anim));
        EXPECT_TRUE(life().canDie);
        EXPECT_TRUE(w->Get<pickupTuvo>("Player").forceBagEmpty);
        EXPECT_EQ(hazardtest::OneShots(*w, "event:/Corvel/Death_Fire"), c.fireSounds);
        EXPECT_EQ(hazardtest::OneShots(*w, "event:/Corvel/Death_Impaled"), c.impaleSounds);
        // One "GameOver" is sent per counted death, not per visit: the fire case, counted twice,
        // must send two.
        EXPECT_EQ(hazardtest::Analytics(*w, "GameOver").size(), size_t(c.fire + c.impale + c.squash));
    }
}

TEST_F(Killers, TheArmSwitchesTheShockwavesAndBossCollidersOffAndTheBlackoutRestoresEverything) {
    // "fire" stays on beside the arm, so one entry lights the flames as well and the blackout has
    // both effects to undo.
    Build(Killer(R"(, "bossOneArm": true)"));
    MoveHero(10);
    w->Step();
    EXPECT_FALSE(w->Object("shockwave").activeSelf());
    EXPECT_FALSE(w->Get<platform::BoxCollider>("bossFistCollider").enabled());
    EXPECT_TRUE(Emits("InnerCore"));
    // Takes him out of the trigger, which ends at 11, before the screen goes black, so the contact
    // cannot work against the restore being checked.
    MoveHero(30);
    w->Get<platform::ScreenTexture>("BlackOut").color.a = 1;
    w->Step();
    EXPECT_TRUE(w->Object("shockwave").activeSelf());
    EXPECT_TRUE(w->Object("shockwaveArm").activeSelf());
    EXPECT_TRUE(w->Get<platform::BoxCollider>("bossHammerCollider").enabled());
    EXPECT_TRUE(w->Get<platform::BoxCollider>("bossFistCollider").enabled());
    EXPECT_FALSE(Emits("InnerCore"));
    EXPECT_FALSE(Emits("OuterCore"));
    EXPECT_FALSE(Bool("OnFire"));
}

TEST_F(Killers, SpikesEnteredUnderTheImpaleLockCountAndRequestNothing) {
    Build(Killer(R"(, "fire": false, "spikeDown": true)"));
    // The lock follows from this timer only when the world steps, so the step has to come before
    // he touches the spikes. The assertion then proves that the lock is really on.
    life().respawnTimerImpale = float(w->time()) + 10; // an impale death is still running
    w->Step();
    ASSERT_FALSE(life().canDieFallImpale);
    // Cleared by hand, so that a true value afterwards could only come from the spikes.
    life().canDie = false;
    MoveHero(10);
    w->Step();
    EXPECT_EQ(deaths().deathImpale, 0);
    EXPECT_FALSE(life().canDie);
}

TEST_F(Killers, TheDogInFireTwiceInOneLifeCountsOnceButRequestsTheDeathEachTime) {
    // Placed at -400, far from the hero, so the dog alone can set it off.
    Build(Killer("", -400));
    w->Get<platform::CapsuleCollider>("TUVO").SetEnabled(true);
    int requests = 0;
    for (int i = 0; i < 2; ++i) {
        // At 20 the dog is clear of the trigger, whose top is at 3, and at 1 he is inside it.
        // Leaving first makes the second pass a fresh entry rather than a contact that goes on.
        w->Object("TUVO").transform().SetPosition(Vector3(-400, 20, 0));
        w->Step();
        life().canDie = false;
        w->Object("TUVO").transform().SetPosition(Vector3(-400, 1, 0));
        w->Step();
        if (life().canDie) ++requests;
    }
    EXPECT_EQ(requests, 2);
    // The lock guards the count alone: two entries give two requests and two sounds but one death,
    // and it goes to the dog's own counter, not to the hero's fire count.
    EXPECT_EQ(deaths().deathTuvo, 1);
    EXPECT_TRUE(Emits("InnerCoreTuvo"));
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Corvel/Death_Fire"), 2);
    EXPECT_EQ(deaths().deathFire, 0);
}

// Gravity is off, so the object hangs at 3.2 until the test gives it a speed, and that speed is
// not increased by falling.
std::string Falling(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 3.2, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"},
        {"type": "deathByFire", "fire": false, "fallingObject": true, "innerCore": "InnerCore",
         "outerCore": "OuterCore", "playeranim": "HeroAnim"}]})";
}

TEST_F(Killers, AFallingObjectCrushesOnlyWhenFallingFasterThanTwoAndCountsOncePerLife) {
    Build(Falling("Slow", 40) + "," + Falling("Rock1", 60) + "," + Falling("Rock2", 80));
    // The squash column is a running total, as the three drops share one world and one life: the
    // slow object leaves it at 0, the first rock makes it 1 and the second must leave it at 1.
    // They hang 20 apart, so he meets one at a time.
    const struct {
        const char* name;
        float x, vy;
        int squash;
    } drops[] = {{"Slow", 40, -1.5f, 0}, {"Rock1", 60, -8, 1}, {"Rock2", 80, -8, 1}};
    for (const auto& d : drops) {
        SCOPED_TRACE(d.name);
        MoveHero(d.x);
        w->Get<platform::Rigidbody>(d.name).SetVelocity(Vector3(0, d.vy, 0));
        w->Step(4);
        EXPECT_EQ(deaths().deathSquash, d.squash);
    }
    // This is the lock the first rock closed, and the reason the second one added nothing.
    EXPECT_FALSE(life().canSquish);
}

// Takes up the same space as the default Killer, 9 to 11 across, so MoveHero(10) puts him in the
// middle of it.
const char* kWater = R"({"name": "Deep", "position": [10, 1, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]},
    {"type": "drowner", "animator": "HeroAnim"}]})";

TEST_F(Killers, TheProbeInDeepWaterCountsADrowningAtOnceAndRequestsTheDeathASecondLater) {
    Build(kWater);
    MoveHero(10);
    w->Step();
    EXPECT_EQ(deaths().deathDrown, 1);
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Corvel/Death_Drowning"), 1);
    EXPECT_EQ(w->Get<SmoothCameraFollow>("mainCamera").followdistance, Vector3(0, 5, 150));
    EXPECT_EQ(w->Get<platform::Rigidbody>("Player").constraints, 126);
    EXPECT_TRUE(w->Get<playerStopper>("Player").disableInput);
    EXPECT_TRUE(Bool("Drown"));
    // The first step has already counted the death, frozen him and taken his input, but the
    // request waits, which leaves time for the drowning to be seen.
    EXPECT_FALSE(life().canDie);
    // Just past the one second delay; the extra 0.05 keeps the check off the exact frame on which
    // the timer runs out.
    w->StepSeconds(1.05);
    EXPECT_TRUE(life().canDie);
    // About 2.05 s after he went in, his constraints are loosened and his input is back.
    w->StepSeconds(1.0);
    EXPECT_EQ(w->Get<platform::Rigidbody>("Player").constraints, 120);
    EXPECT_FALSE(w->Get<playerStopper>("Player").disableInput);
    // After the respawn the water drowns him again.
    w->StepSeconds(2);
    EXPECT_FALSE(Bool("Drown"));
    MoveHero(10);
    w->Step();
    // A second count shows that the lock on drowning has opened again, along with the animator
    // flag checked above.
    EXPECT_EQ(deaths().deathDrown, 2);
}

} // namespace
