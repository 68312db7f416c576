// Hit points: knock-back and damage by a hazard, the hurt lock and flash, the delayed damage death and
// its respawn, impact damage, and deaths for good of enemies.
#include <gtest/gtest.h>

#include <functional>

#include "hero/DealDamage.h"
#include "hero/Health.h"
#include "hero/playerStopper.h"
#include "platform/physics/Rigidbody.h"
#include "tests/hero/HazardScene.h"
#include "world/triggerTest.h"

using platform::testing::World;

namespace {

// Fixture for the hit point tests: a level whose hero carries a Health. The tests set fields or
// positions directly, step the world and read the result, so nothing they change takes effect
// before the next step.
struct Hits : hazardtest::Level {
    // `extra` is pasted into the scene as further JSON objects, separated by commas. `health`
    // replaces the hero's whole component, so a test passing its own must repeat each key it still
    // needs. Tests with several cases build again for each one, so that no hurt or death carries
    // over.
    void Build(const std::string& extra, const std::string& health =
                                             R"({"type": "Health", "currentHealth": 3, "loadDelay": 2,
                                                 "respawn": true, "deadSound": "dead"})") {
        hazardtest::Options o;
        o.health_json = health;
        Level::Build(extra, o);
    }
    // Looked up at each call rather than kept, so it stays right after another Build.
    Health& hp() { return w->Get<Health>("Player"); }
    // Here the hero also comes to rest where he is put.
    void MoveHero(float x) {
        Level::MoveHero(x);
        // Speed left from a knock-back or a fall would otherwise carry him away from the new place
        // in the next step.
        w->Get<platform::Rigidbody>("Player").SetVelocity(Vector3::zero());
    }
};

// The box is 1 wide around x = 20, so its near face is at 19.5: a hero put at 19.2 has his centre
// 0.3 short of it and touches it, while at 0 he is well clear.
const char* kHazard = R"({"name": "Thorns", "position": [20, 1, 0], "components": [
    {"type": "BoxCollider", "size": [1, 3, 3]}, {"type": "DealDamage"}, {"type": "Hazard"}]})";

TEST_F(Hits, AHazardHurtsTheHeroWhoIsThenLockedBrakedAndFlashingAndTakesNoMoreDamageMeanwhile) {
    Build(kHazard);
    MoveHero(19.2f);
    w->Step();
    EXPECT_EQ(hp().currentHealth, 2);
    w->Step();
    // The hurt, without the older dog carrier or "BoyMesh" in this scene, still runs to its end.
    EXPECT_TRUE(hp().flashing);
    EXPECT_FALSE(hp().reallyDead);
    EXPECT_TRUE(hp().tuvoDrop);
    EXPECT_EQ(hp().h, 2);
    EXPECT_TRUE(w->Get<playerStopper>("Player").disableInput);
    EXPECT_EQ(w->Get<platform::Rigidbody>("Player").drag, 99);
    // Leaving and coming back makes a new contact, so the unchanged hit points below are owed to
    // the flash and not to one long touch that counts once.
    MoveHero(0);
    w->Step();
    MoveHero(19.2f);
    w->Step();
    EXPECT_EQ(hp().currentHealth, 2); // flashing
    // One second outlasts the flash; the same move away and back then costs a hit point again,
    // from 2 to 1.
    w->StepSeconds(1);
    EXPECT_FALSE(hp().flashing);
    MoveHero(0);
    w->Step();
    MoveHero(19.2f);
    w->Step();
    EXPECT_EQ(hp().currentHealth, 1);
}

TEST_F(Hits, AnAttackPushesItsVictimWhateverTheFlashButTakesHitPointsOnlyOutsideIt) {
    for (bool flashing : {false, true}) {
        SCOPED_TRACE(flashing);
        Build(R"({"name": "Thorns", "position": [100, 60, 0], "components": [
                    {"type": "BoxCollider", "size": [1, 3, 3]}, {"type": "DealDamage"},
                    {"type": "Hazard", "effectedTags": ["Pushable"]}]},
                 {"name": "Barrel", "tag": "Pushable", "position": [102, 60, 0], "components": [
                    {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5},
                    {"type": "Health", "currentHealth": 3}]})");
        w->Get<Health>("Barrel").flashing = flashing;
        // Set 5 seconds ahead so that the flash cannot run out during the three steps below.
        w->Get<Health>("Barrel").stopFlashTime = float(w->time()) + 5;
        // The ball's surface starts 1 unit from the box (101.5 against 100.5), which takes 0.05 s
        // at speed 20. It flies against the push, so a speed above +20 afterwards shows that the
        // push also overcame the approach.
        w->Get<platform::Rigidbody>("Barrel").SetVelocity(Vector3(-20, 0, 0));
        w->Step(3);
        const Vector3 v = w->Get<platform::Rigidbody>("Barrel").velocity();
        EXPECT_GT(v.x, 20); // pushForce 25 along the push direction
        EXPECT_GT(v.y, 5);  // plus pushHeight 6 upward
        EXPECT_EQ(w->Get<Health>("Barrel").currentHealth, flashing ? 3 : 2);
        // The hazard records its victim in both cases, even when the flash keeps the hit points
        // whole.
        EXPECT_EQ(w->Get<DealDamage>("Thorns").health.get(), &w->Get<Health>("Barrel"));
    }
}

TEST_F(Hits, TheDamageDeathComesAfterTheDelayAndTheNextOneADelayLessOneSecondAfter) {
    Build("");
    const Vector3 start = hp().respawnPos;
    // Empties the hit points and returns the seconds until they are back at their starting value,
    // which is how the death and respawn show from outside. The hero is first moved to x = 30 so
    // that his return to the respawn point can be seen.
    auto timeToDeath = [&] {
        MoveHero(30);
        hp().currentHealth = 0;
        const double t0 = w->time();
        for (int i = 0; i < 200; ++i) {
            w->Step();
            if (hp().currentHealth == hp().defHealth) return w->time() - t0;
        }
        // No death within 200 steps: -1 lies outside both tolerances below, so the test fails
        // instead of hanging.
        return -1.0;
    };
    const double first = timeToDeath();
    EXPECT_NEAR(first, 2, 0.05);
    EXPECT_NEAR(w->Object("Player").transform().position().x, start.x, 0.05);
    EXPECT_TRUE(hp().reallyDead);
    EXPECT_FALSE(w->Get<playerStopper>("Player").disableInput);
    EXPECT_EQ(hp().counter, 1);
    // The first death has raised the counter to 1, and the wait is now one second shorter: 2 - 1 =
    // 1.
    const double second = timeToDeath();
    EXPECT_NEAR(second, 1, 0.05);
}

TEST_F(Hits, WithADelayBelowOneSecondTheRespawnedHeroIsNotKilledAgainWhileHeHasHitPoints) {
    // With this delay the shortened wait would be 0.5 - 1 = -0.5 s, which has already passed at
    // the moment of respawn. Only his hit points then keep him from dying again.
    Build("", R"({"type": "Health", "currentHealth": 3, "loadDelay": 0.5, "respawn": true})");
    hp().currentHealth = 0;
    w->StepSeconds(0.7);
    ASSERT_EQ(hp().currentHealth, 3);
    // Far from the respawn point, so that a second death would show as a jump back.
    MoveHero(30);
    w->Step(30);
    EXPECT_NEAR(w->Object("Player").transform().position().x, 30, 0.5); // not sent back again
    EXPECT_EQ(hp().currentHealth, 3);
}

// A crate with hit points hitting the ground at a given speed.
std::string Faller(const std::string& keys, const std::string& groundTag = "Untagged") {
    // The slab's top is at 50.5 and the crate starts just above it, without gravity, so it arrives
    // at the speed the test gives it. `keys` goes last because one case repeats "takeImpactDmg":
    // it relies on the later of two equal keys winning.
    return R"({"name": "Slab", "tag": ")" + groundTag + R"(", "position": [200, 50, 0], "components": [
                {"type": "BoxCollider", "size": [10, 1, 10]}]},
              {"name": "Crate", "position": [200, 51.6, 0], "components": [
                {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"},
                {"type": "Health", "currentHealth": 10, "takeImpactDmg": true)" +
           keys + "}]}";
}

TEST_F(Hits, ImpactsTakeTheirSpeedInHitPointsUnlessFilteredOrNotFromABody) {
    // The first case is the yardstick: whole numbers throughout, so 17 / 6 gives 2 and 10 - 2
    // leaves 8. Each of the others changes one setting, and 10 means that the impact cost nothing.
    // The slab has no Rigidbody, which is what the third case turns on.
    const struct {
        const char* name;
        std::string scene;
        int health;
    } cases[] = {
        {"static ground at 17.9: 17 / 6 = 2", Faller(""), 8},
        {"filtered tag", Faller(R"(, "impactFilterTag": ["Finish"])", "Finish"), 10},
        {"only bodies count", Faller(R"(, "onlyRigidbodyImpact": true)"), 10},
        {"no impact damage", Faller(R"(, "takeImpactDmg": false)"), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.scene);
        w->Get<platform::Rigidbody>("Crate").SetVelocity(Vector3(0, -17.9f, 0));
        w->Step(3);
        EXPECT_EQ(w->Get<Health>("Crate").currentHealth, c.health);
    }
}

TEST_F(Hits, AnEnemyThatDiesForGoodSpawnsItsRemainsOnceAndRestsInTheGraveyard) {
    Build(R"({"name": "CrowGraveyard", "position": [0, -500, 0]},
             {"name": "Feathers", "position": [0, -900, 0], "components": [{"type": "triggerTest"}]},
             {"name": "Wolf", "tag": "Enemy", "position": [80, 5, 0], "components": [
               {"type": "Health", "currentHealth": 1, "spawnOnDeath": ["Feathers"]}]})");
    // Emptied only after the build, so the wolf dies during play and not at scene start. Ten
    // frames leave room for a repeated death to spawn more copies than one.
    w->Get<Health>("Wolf").currentHealth = 0;
    w->Step(10);
    EXPECT_EQ(platform::FindObjectsOfType<triggerTest>().size(), 2u); // the template and one copy
    EXPECT_EQ(w->Object("Wolf").transform().position(), Vector3(0, -500, 0));
    // Its death released the hero's lock once; a lock set afterwards holds.
    w->Get<playerStopper>("Player").disableInput = true;
    w->Step(5);
    EXPECT_TRUE(w->Get<playerStopper>("Player").disableInput);
}

TEST_F(Hits, AnEnemyStartingWithoutHitPointsIsWarnedAboutAndDiesInItsFirstFrame) {
    Build(R"({"name": "Wolf", "tag": "Enemy", "position": [80, 5, 0], "components": [
               {"type": "Health", "currentHealth": 0}]})");
    // The test takes no step of its own: the warning and both flags must be there by the time
    // Build returns.
    EXPECT_TRUE(w->Logged(
        "Wolf has 'currentHealth' set to 0 or less in 'Health' script: it has died upon scene start",
        platform::LogLevel::Warning));
    EXPECT_TRUE(w->Get<Health>("Wolf").reallyDead);
    EXPECT_TRUE(w->Get<Health>("Wolf").dead);
}

TEST_F(Hits, ACrowDiesAtOnceWhenAShotEntersIt) {
    Build(R"({"name": "CrowGraveyard", "position": [0, -500, 0]},
             {"name": "Crow", "position": [80, 5, 0], "components": [
               {"type": "SphereCollider", "isTrigger": true},
               {"type": "Health", "currentHealth": 5, "isbird": true}]},
             {"name": "Shot", "tag": "Gun", "position": [90, 5, 0], "components": [
               {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "isTrigger": true}]})");
    // The shot waits 10 units away during the build and is then put onto the crow. One hit is
    // enough although the crow has 5 hit points.
    w->Object("Shot").transform().SetPosition(Vector3(80, 5, 0));
    w->Step(2);
    EXPECT_EQ(w->Object("Crow").transform().position(), Vector3(0, -500, 0));
}

TEST_F(Hits, ACrowDiesForGoodOnceWhicheverPathsBringItsDeath) {
    // Shooting it, its own frame once its hit points are gone, or an outside call of the death.
    const auto shoot = [](World& w, const char* shot) {
        // The crow's place is read at the time of the call, so a second shot follows it into the
        // graveyard.
        w.Object(shot).transform().SetPosition(w.Object("Crow").transform().position());
    };
    // Leaves the death to the crow's own next frame, whereas `call` below brings it at once,
    // outside any frame.
    const auto drain = [](World& w) { w.Get<Health>("Crow").currentHealth = 0; };
    const auto call = [](World& w) { w.Get<Health>("Crow").Death(); };
    struct Case {
        const char* name;
        std::function<void(World&)> first, second;
    };
    // Each case pairs a path that kills with one that comes after the death. In the first, both
    // shots arrive in the same step and nothing follows.
    const std::vector<Case> cases = {
        {"two shots at once",
         [&](World& w) {
             shoot(w, "Shot1");
             shoot(w, "Shot2");
         },
         [](World&) {}},
        {"a shot, then another in the graveyard", [&](World& w) { shoot(w, "Shot1"); },
         [&](World& w) { shoot(w, "Shot2"); }},
        {"a shot, then an outside call", [&](World& w) { shoot(w, "Shot1"); }, call},
        {"no hit points left, then an outside call", drain, call},
        {"an outside call, then a shot", call, [&](World& w) { shoot(w, "Shot1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(R"({"name": "CrowGraveyard", "position": [0, -500, 0]},
                 {"name": "Feathers", "position": [0, -900, 0], "components": [{"type": "triggerTest"}]},
                 {"name": "Crow", "tag": "Enemy", "position": [80, 5, 0], "components": [
                   {"type": "SphereCollider", "isTrigger": true},
                   {"type": "Health", "currentHealth": 5, "isbird": true, "deadSound": "crowDeath",
                    "spawnOnDeath": ["Feathers"]}]},
                 {"name": "Shot1", "tag": "Gun", "position": [90, 5, 0], "components": [
                   {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "isTrigger": true}]},
                 {"name": "Shot2", "tag": "Gun", "position": [95, 5, 0], "components": [
                   {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "isTrigger": true}]})");
        c.first(*w);
        w->Step(2);
        // The first path must have finished the death by itself; otherwise the second could cause
        // it, and the counts below would prove nothing.
        ASSERT_EQ(w->Object("Crow").transform().position(), Vector3(0, -500, 0));
        // A lock set after the death must hold through whatever comes next.
        w->Get<playerStopper>("Player").disableInput = true;
        c.second(*w);
        // Gives contacts and the crow's own frame time to act on the second path before the
        // counting.
        w->Step(3);
        EXPECT_EQ(platform::FindObjectsOfType<triggerTest>().size(), 2u); // the template and one copy
        int deathSounds = 0;
        for (const auto& e : w->Events("audio.clip"))
            if (e.data["clip"] == "crowDeath") ++deathSounds;
        // The sound and the copy of the feathers are counted separately, since a repeated death
        // could double either one.
        EXPECT_EQ(deathSounds, 1);
        EXPECT_TRUE(w->Get<playerStopper>("Player").disableInput);
        EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
    }
}

} // namespace
