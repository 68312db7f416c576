// The platformer kit's enemies on the real frame loop and physics: the chasing enemy's set-up, chase,
// attacks, braking and turning; the big dog's reduced copy; the enemy's hit points with impacts, the hit
// flash and the death; the volume that kills the big dog; and the volume that slows time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "creatures/BigDogEnemyAI.h"
#include "creatures/EnemyAI.h"
#include "creatures/SmallEnemyHealth.h"
#include "creatures/enemySlowTime.h"
#include "flow/pauseMenu.h"
#include "hero/CharacterMotor.h"
#include "hero/Health.h"
#include "hero/PlayerMove.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "tests/hero/DemoStart.h"
#include "tests/hero/HazardScene.h"
#include "world/TriggerParent.h"

using platform::testing::World;

namespace {

// The number goes through the JSON writer because the helpers below paste it straight into scene
// text, where it has to read as a JSON number.
std::string Num(float v) {
    return platform::Json(v).dump();
}

// `objects` is pasted between the brackets as it is, so callers join several objects with commas
// and leave none at the end. The scene holds nothing else: no ground and no hero unless a test
// adds them.
std::string Scene(const std::string& objects) {
    return R"({"scene": "t", "objects": [)" + objects + "]}";
}

// A chasing enemy hovering at (x, 5) without gravity, so only its motor moves it. `keys` go to EnemyAI;
// `children` are its probes.
std::string Enemy(const std::string& type, float x, const std::string& keys, const std::string& children = "",
                  const std::string& more = "") {
    // The pieces are pasted in as text, so each has its own comma rule. `keys` lands right after
    // the component's type and `more` after that component's closing brace, so both must start
    // with a comma when not empty. `children` goes inside its own brackets and must not; when it
    // is empty the whole "children" key is left out.
    return R"({"name": "Enemy", "tag": "Enemy", "position": [)" + Num(x) + R"(, 5, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}, {"type": "CharacterMotor"},
        {"type": "DealDamage"}, {"type": ")" +
           type + R"(")" + keys + "}" + more + "]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// A probe child of the enemy that sees colliders of one tag within a radius (a ball, so the enemy's turns
// don't turn what it sees).
std::string Probe(const std::string& name, float radius, const std::string& tag) {
    // `name` becomes the last part of the path the enemy's keys use, so a probe called "Sight" is
    // reached as "Enemy/Sight".
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": )" +
           Num(radius) + R"(}, {"type": "TriggerParent", "tagsToCheck": [")" + tag + R"("]}]})";
}

// Starts with a comma because it is passed as `keys`. The two paths resolve only if the enemy is
// also given probes named "Sight" and "Attack".
const std::string kProbes = R"(, "sightBounds": "Enemy/Sight", "attackBounds": "Enemy/Attack")";

// A still trigger tagged "Player" at (x, 5): something for the sight probe to see.
std::string Target(float x) {
    // It shares the enemy's height of 5, so a chase toward it is purely horizontal, and being a
    // trigger it does not block the enemy that reaches it.
    return R"({"name": "Target", "tag": "Player", "position": [)" + Num(x) + R"(, 5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]})";
}

// The per-step figures below count on exactly one brake between two readings. At 1/30 s a frame
// holds sometimes one and sometimes two steps of 0.02 s, and the velocity after a Step would
// depend on which it was.
platform::testing::WorldOptions Steps() {
    platform::testing::WorldOptions o;
    o.frameDt = 0.02; // one physics step a frame
    return o;
}

// A probe key left out gives a warning, while a key naming an object without TriggerParent gives
// an error. Both creatures are held to the same texts, so a change of wording in one has to be
// made in the other.
TEST(KitEnemySetUp, TheTagIsRepairedAtCreationAndMissingProbesAreReported) {
    const struct {
        const char* name;
        std::string keys;
        std::vector<std::string> texts;
        platform::LogLevel level;
    } cases[] = {
        {"no probes",
         "",
         {"Assign a trigger with 'TriggerParent' script attached, to 'SightBounds' or enemy will not be able "
          "to see",
          "Assign a trigger with 'TriggerParent' script attached, to 'AttackBounds' or enemy will not be "
          "able to "
          "attack"},
         platform::LogLevel::Warning},
        {"probes without TriggerParent",
         R"(, "sightBounds": "Enemy/Plain", "attackBounds": "Enemy/Plain")",
         {"'TriggerParent' script needs attaching to enemy 'SightBounds'",
          "'TriggerParent' script needs attaching to enemy 'attackBounds'"},
         platform::LogLevel::Error},
    };
    for (const char* type : {"EnemyAI", "BigDogEnemyAI"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(type) + ", " + c.name);
            // The object is given no tag here, which is what sets off the repair. The child
            // "Plain" is present in both cases, but only the second case's keys point at it.
            World w(Scene(R"({"name": "Enemy", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
                {"type": "CharacterMotor"}, {"type": "DealDamage"}, {"type": ")" +
                          std::string(type) + R"(")" + c.keys + R"(}], "children": [{"name": "Plain"}]})"));
            // At creation, before any frame.
            EXPECT_EQ(w.Object("Enemy").tag, "Enemy");
            // The text says 'EnemyAI' for the big dog as well.
            EXPECT_TRUE(
                w.Logged("'EnemyAI' script attached to object without 'Enemy' tag, it has been assign "
                         "automatically",
                         platform::LogLevel::Warning));
            for (const auto& t : c.texts)
                EXPECT_TRUE(w.Logged(t, c.level)) << t;
        }
}

// The final speed is where push and brake cancel. Each frame adds 35 x 0.02 = 0.7 and each step
// takes 8 x 0.02 = 0.16 of the speed, so they balance at 0.7 / 0.16 = 4.375, which is 35 / 8. Both
// directions are run so that a sign error in the push or the turn shows.
TEST(KitEnemyChase, ItRunsAtWhatItSeesUpToAccelerationOverDecelerationAndStopsPushingWithinReach) {
    for (const float targetX : {20.f, -20.f}) {
        SCOPED_TRACE(targetX);
        // The attack probe looks for "Sheep" and the target is tagged "Player", so no attack
        // disturbs the chase.
        World w(Scene(Enemy("EnemyAI", 0, kProbes,
                            Probe("Sight", 30, "Player") + "," + Probe("Attack", 0.5f, "Sheep")) +
                      "," + Target(targetX)),
                Steps());
        auto& body = w.Get<platform::Rigidbody>("Enemy");
        const float dir = targetX > 0 ? 1.f : -1.f;
        // The first push, in the frame after the probe first saw the target: acceleration x frame time.
        float first = 0;
        // The probe has to see the target before the enemy is pushed, so the first frames may show
        // no speed. The loop stops at the first speed that isn't zero, which is a single push of
        // 0.7 with nothing yet to brake.
        for (int f = 0; f < 5 && first == 0; ++f) {
            w.Step();
            first = body.velocity().x;
        }
        EXPECT_NEAR(first, dir * 35 * 0.02f, 1e-4);
        // Pushed each frame and braked each step, it settles at 35 / 8.
        w.StepSeconds(1.5);
        // After 1.5 s, 75 steps each keeping 0.84 of the remaining gap have brought the speed to
        // its limit, and at under 4.4 a second the enemy has covered less than 7 of the 20 to the
        // target, so it is still in full chase.
        EXPECT_NEAR(body.velocity().x, dir * 35.f / 8, 0.02);
        // It faces where it runs.
        EXPECT_GT(w.Object("Enemy").transform().forward().x * dir, 0.99f);
        // Near the target it stops pushing, brakes and stays about it.
        w.StepSeconds(6);
        // At 4.375 a second the remaining 13 or so take about 3 s, which leaves the rest of the 6
        // s for it to overshoot, turn back and settle. The bounds allow for some swinging about
        // the target.
        EXPECT_NEAR(w.Object("Enemy").transform().position().x, targetX, 1.5);
        EXPECT_LT(std::fabs(body.velocity().x), 3);
        EXPECT_NEAR(w.Object("Enemy").transform().position().y, 5, 1e-4);
    }
}

// The target at 10 is well within the sight radius of 30, so in the first and last cases the enemy
// stands still although its probe can see something to chase.
TEST(KitEnemyChase, NothingChasesWithoutTheFlagWithoutASightProbeOrForTheBigDog) {
    const struct {
        const char* name;
        std::string enemy;
    } cases[] = {
        {"chase off", Enemy("EnemyAI", 0, kProbes + R"(, "chase": false)",
                            Probe("Sight", 30, "Player") + "," + Probe("Attack", 0.5f, "Sheep"))},
        {"no sight probe",
         Enemy("EnemyAI", 0, R"(, "attackBounds": "Enemy/Attack")", Probe("Attack", 0.5f, "Sheep"))},
        {"big dog", Enemy("BigDogEnemyAI", 0, kProbes,
                          Probe("Sight", 30, "Player") + "," + Probe("Attack", 0.5f, "Sheep"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w(Scene(c.enemy + "," + Target(10)), Steps());
        w.StepSeconds(2);
        // Exact comparison works here: without gravity, a push or a contact, nothing ever changes
        // the starting values.
        EXPECT_EQ(w.Get<platform::Rigidbody>("Enemy").velocity(), Vector3::zero());
        EXPECT_EQ(w.Object("Enemy").transform().position(), Vector3(0, 5, 0));
    }
}

// One step takes deceleration x 0.02 of the velocity, and double that share when the speed is
// above the limit. With the deceleration of 8 that is 0.16 or 0.32. The falling cases move at only
// 3 across, but their full speed is sqrt(9 + 121) = 11.4, so the double brake applies: 3 x 0.68 =
// 2.04. With `ignoreY` off the fall is braked too: 11 x 0.68 = 7.48.
TEST(KitEnemyMotor, EachStepBrakesBySpeedTimesDecelerationAndTwiceAboveTheSpeedLimit) {
    const struct {
        const char* name;
        const char* type;
        std::string keys;
        Vector3 from, to;
    } cases[] = {
        // 6 x (1 - 8 x 0.02)
        {"below the limit", "EnemyAI", "", {6, 0, 0}, {5.04f, 0, 0}},
        // 12 x (1 - 2 x 0.16)
        {"above the limit", "EnemyAI", "", {12, 0, 0}, {8.16f, 0, 0}},
        // The limit is tested on the full velocity; the brake ignores the vertical.
        {"falling fast, vertical ignored", "EnemyAI", "", {3, -11, 0}, {2.04f, -11, 0}},
        {"falling fast, vertical braked",
         "EnemyAI",
         R"(, "ignoreY": false)",
         {3, -11, 0},
         {2.04f, -7.48f, 0}},
        {"a lower limit", "EnemyAI", R"(, "speedLimit": 5)", {6, 0, 0}, {4.08f, 0, 0}},
        {"the big dog", "BigDogEnemyAI", "", {12, 0, 0}, {8.16f, 0, 0}},
        {"the big dog's own deceleration",
         "BigDogEnemyAI",
         R"(, "deceleration": 4)",
         {6, 0, 0},
         {5.52f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w(Scene(Enemy(c.type, 0, c.keys)), Steps());
        // The first frame gets the set-up out of the way. The velocity is then set between two
        // frames, so exactly one brake acts on it before it is read.
        w.Step();
        auto& body = w.Get<platform::Rigidbody>("Enemy");
        body.SetVelocity(c.from);
        w.Step();
        const Vector3 v = body.velocity();
        EXPECT_NEAR(v.x, c.to.x, 1e-3);
        EXPECT_NEAR(v.y, c.to.y, 1e-3);
    }
}

// The turn covers speed x rotateSpeed x 0.02 of the angle left: 5 x 0.7 x 0.02 = 0.07 of 90
// degrees is 6.3. The speed that counts is the one before the step's brake; a braked 4.2 would
// give 5.3 and miss the tolerance. At a speed of 0.1 the same formula would give 0.126 degrees,
// also outside the tolerance, so the expected 0 shows that the turn is skipped and not merely
// small.
TEST(KitEnemyMotor, ItTurnsTowardItsVelocityBySpeedTimesTurnSpeedTimesTheStepAndNotWhenNearlyStill) {
    const struct {
        float speed, rotateSpeed, degrees;
    } cases[] = {
        {5, 0.7f, 90 * 5 * 0.7f * 0.02f}, // 6.3 degrees of the quarter turn
        {5, 1.4f, 90 * 5 * 1.4f * 0.02f},
        {0.1f, 0.7f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        SCOPED_TRACE(c.rotateSpeed);
        World w(Scene(Enemy("EnemyAI", 0, R"(, "rotateSpeed": )" + Num(c.rotateSpeed))), Steps());
        w.Step();
        // Facing +z while moving along +x makes the angle to turn exactly 90 degrees, which the
        // expected figures are built on.
        ASSERT_NEAR(w.Object("Enemy").transform().forward().z, 1, 1e-5);
        w.Get<platform::Rigidbody>("Enemy").SetVelocity(Vector3(c.speed, 0, 0));
        w.Step();
        const Vector3 f = w.Object("Enemy").transform().forward();
        // Measured from +z toward +x, so 0 is the starting direction and a turn toward the
        // velocity is positive.
        EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / 3.14159265f, c.degrees, 0.05);
    }
}

// A kinematic victim with hit points, tagged "Sheep", that the test moves in and out of the attack probe.
std::string Victim(float x) {
    // Ten hit points outlast the three attacks of 2 in the test below, so the victim's death does
    // not come into it.
    return R"({"name": "Victim", "tag": "Sheep", "position": [)" + Num(x) + R"(, 5, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
        {"type": "Health", "currentHealth": 10}]})";
}

// The count rests on entries, not on time spent inside. Ten frames within the probe cost 2 once,
// and three frames outside let the next visit count as new, giving 8, 6 and 4.
TEST(KitEnemyAttack, EachEntryIntoTheAttackProbeCostsTheVictimOneAttackAndStayingCostsNothing) {
    World w(Scene(Enemy("EnemyAI", 0, R"(, "attackBounds": "Enemy/Attack", "attackDmg": 2)",
                        Probe("Attack", 1, "Sheep")) +
                  "," + Victim(10)));
    auto& victim = w.Object("Victim").transform();
    // A reference, so each check reads the current value without fetching the component again.
    const auto& hp = w.Get<Health>("Victim").currentHealth;
    w.Step(3);
    EXPECT_EQ(hp, 10);
    for (int entry = 1; entry <= 3; ++entry) {
        victim.SetPosition(Vector3(0.5f, 5, 0));
        w.Step(10);
        EXPECT_EQ(hp, 10 - 2 * entry);
        victim.SetPosition(Vector3(10, 5, 0));
        w.Step(3);
        EXPECT_EQ(hp, 10 - 2 * entry);
    }
    // Only the listed tag counts.
    w.Object("Victim").tag = "Pickup";
    // The victim was moved out before its tag changed, so this is a fresh entry that would have
    // cost 2 more under the old tag.
    victim.SetPosition(Vector3(0.5f, 5, 0));
    w.Step(5);
    EXPECT_EQ(hp, 4);
}

// The victim has a body but no Health, and the knock still reaches it. It stands inside the
// probe's radius of 2 but clear of the enemy's box, and without gravity, so the velocity read
// afterwards comes from the attack alone.
TEST(KitEnemyAttack, AnAttackKnocksABodyAwayAndUp) {
    World w(Scene(Enemy("EnemyAI", 0, R"(, "attackBounds": "Enemy/Attack")", Probe("Attack", 2, "Sheep")) +
                  R"(, {"name": "Victim", "tag": "Sheep", "position": [1.5, 5, 0], "components": [
                      {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})"),
            Steps());
    w.Step(3);
    // Away along (1.5, 0.7) scaled to 10, and 7 up.
    const Vector3 v = w.Get<platform::Rigidbody>("Victim").velocity();
    // The length is about 1.655, which makes the expected velocity about 9.06 across and 4.23 + 7
    // = 11.23 up.
    const float len = std::sqrt(1.5f * 1.5f + 0.7f * 0.7f);
    EXPECT_NEAR(v.x, 10 * 1.5f / len, 0.01);
    EXPECT_NEAR(v.y, 10 * 0.7f / len + 7, 0.01);
}

TEST(KitEnemyInTheLevel, TheFirstChaserRunsAtTheHeroWalkingUpAndHurtsHimOnce) {
    auto w = herotest::CreaturesFrom(8);
    platform::testing::InputDriver input(*w);
    w->Step(2);
    // Taken before the hero moves, since the check after the hit compares the enemy's position
    // with this one to show that it came toward him.
    const float start = w->Object("KitEnemyA").transform().position().x;
    input.HoldAxis("Horizontal", 1);
    auto& hp = w->Get<Health>("Player");
    int frames = 0;
    // Ends on the hit or after 90 frames; the assert that follows tells the two apart, so an enemy
    // that never arrives fails there instead of looping on.
    for (; frames < 90 && hp.currentHealth > 0; ++frames)
        w->Step();
    input.HoldAxis("Horizontal", 0);
    ASSERT_EQ(hp.currentHealth, 0);
    // It came to meet him; the hit flings him back and up.
    EXPECT_LT(w->Object("KitEnemyA").transform().position().x, start - 0.5f);
    // The loop above stops in the very frame the hit point is lost. The flash and the fling are
    // read a frame later, once the hero's own components have had a frame to react.
    w->Step();
    EXPECT_TRUE(hp.flashing);
    EXPECT_GT(w->Get<platform::Rigidbody>("Player").velocity().y, 0);
    // Hurt, he dies two seconds on and is back at his respawn position with his hit point.
    w->StepSeconds(2.2);
    EXPECT_EQ(hp.currentHealth, 1);
    EXPECT_LT(Vector3::Distance(w->Object("Player").transform().position(), hp.respawnPos), 0.5f);
}

// `BouncedOn` is called directly, with no frame before the velocity is read, so gravity has taken
// nothing off the expected 17.5. The clip name is set by the test so that this one sound can be
// picked out among all the level's clip events.
TEST(KitEnemyBounce, EachCountedBounceOfTheHeroAddsOneAndAHalfToTheBounce) {
    auto w = herotest::CreaturesFrom(18);
    w->Step(2);
    auto& hero = w->Get<PlayerMove>("Player");
    hero.onEnemyBounce = 3;
    auto& enemy = w->Get<EnemyAI>("KitEnemyA");
    enemy.bounceSound = "bounce";
    enemy.BouncedOn();
    EXPECT_NEAR(w->Get<platform::Rigidbody>("Player").velocity().y, 17.5f, 1e-4);
    EXPECT_EQ(enemy.playerMove.get(), &hero);
    int bounces = 0;
    for (const auto& e : w->Events("audio.clip"))
        if (e.data["clip"] == "bounce") ++bounces;
    EXPECT_EQ(bounces, 1);
}

// The target carries the "Player" tag but no PlayerMove, so the object is found by its tag and the
// component is what is lacking.
TEST(KitEnemyBounce, WithoutAHeroMovementControllerItWarnsAndDoesNothingElse) {
    World w(Scene(Enemy("EnemyAI", 0, "") + "," + Target(10)));
    w.Step();
    w.Get<EnemyAI>("Enemy").BouncedOn();
    EXPECT_TRUE(w.Logged("'Player' tagged object landed on enemy, but without playerMove script attached, is "
                         "unable to bounce",
                         platform::LogLevel::Warning));
}

// An enemy with hit points, resting in the air, and (unless `bare`) a sound source and a colour to flash.
std::string HealthEnemy(const std::string& keys, float y = 5, bool bare = false) {
    // The optional part ends with a comma because SmallEnemyHealth follows it in the list. The
    // colour is green so that the flash, which is red, can be told from the starting colour.
    const std::string looks =
        bare
            ? ""
            : R"({"type": "AudioSource"}, {"type": "MeshRenderer", "materials": [{"color": [0, 1, 0, 1]}]},)";
    return R"({"name": "Wolf", "tag": "Enemy", "position": [0, )" + Num(y) + R"(, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}, {"type": "CharacterMotor"},)" +
           looks + R"({"type": "SmallEnemyHealth")" + keys + "}]}";
}

TEST(SmallEnemyHealthImpacts, HardImpactsCostTheirSpeedAsHitPointsUnlessFiltered) {
    const std::string slab = R"({"name": "Slab", "tag": "Finish", "position": [0, 0, 0], "components": [
        {"type": "BoxCollider", "size": [10, 1, 10]}]})";
    // A mass-2 ball sliding over the enemy's frictionless top at 8 across and 1 down keeps its speed of 8.
    const std::string ball = R"({"name": "Ball", "position": [-0.3, 5.83, 0], "components": [
        {"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]})";
    const struct {
        const char* name;
        std::string keys;
        bool useBall;
        float fallSpeed;
        int health;
        bool bare = false;
    } cases[] = {
        {"static at 17: 17 / 6 = 2", R"(, "takeImpactDmg": true)", false, 17, 8},
        {"static at 5.9: 5 / 6 = 0", R"(, "takeImpactDmg": true)", false, 5.9f, 10},
        {"a body of mass 2 at 8: 8 x 0.25 x 2 = 4", R"(, "takeImpactDmg": true)", true, 0, 6},
        {"no impact damage", "", false, 17, 10},
        {"filtered tag", R"(, "takeImpactDmg": true, "impactFilterTag": ["Untagged", "Finish"])", false, 17,
         10},
        {"only bodies count", R"(, "takeImpactDmg": true, "onlyRigidbodyImpact": true)", false, 17, 10},
        {"only bodies count, a body", R"(, "takeImpactDmg": true, "onlyRigidbodyImpact": true)", true, 0, 6},
        {"no sound source to sound it", R"(, "takeImpactDmg": true)", false, 17, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string keys = R"(, "currentHealth": 10)" + c.keys;
        // The slab's top is at 0.5 and the enemy's underside at 1.1, so it falls 0.6 before it
        // lands. The ball cases leave the slab out and keep the enemy at 5, so that the ball is
        // the sole thing to hit it.
        World w(Scene(c.useBall ? HealthEnemy(keys, 5, c.bare) + "," + ball
                                : slab + "," + HealthEnemy(keys, 1.6f, c.bare)));
        w.Step();
        if (c.useBall)
            w.Get<platform::Rigidbody>("Ball").SetVelocity(Vector3(8, -1, 0));
        else
            w.Get<platform::Rigidbody>("Wolf").SetVelocity(Vector3(0, -c.fallSpeed, 0));
        // Six frames of 1/30 s are 0.2 s, enough for the slowest fall: 0.6 at 5.9 takes about 0.1
        // s.
        w.Step(6);
        EXPECT_EQ(w.Get<SmallEnemyHealth>("Wolf").currentHealth, c.health);
    }
}

// Impact damage is not switched on here, so the sound does not depend on it. A landing at 15 gives
// a volume of 15 / 30 = 0.5.
TEST(SmallEnemyHealthImpacts, AnImpactPlaysItsSoundOnTheOwnSourceAtSpeedOverThirty) {
    const std::string slab =
        R"({"name": "Slab", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]})";
    World w(Scene(slab + "," + HealthEnemy(R"(, "impactSound": "thud")", 1.6f)));
    w.Step();
    w.Get<platform::Rigidbody>("Wolf").SetVelocity(Vector3(0, -15, 0));
    w.Step(4);
    const auto& source = w.Get<platform::AudioSource>("Wolf");
    EXPECT_EQ(source.clip, "thud");
    EXPECT_NEAR(source.volume, 0.5f, 0.02);
}

// The warning is looked for before any frame has run, so it has to come from the creation; the
// removal then comes with the first frame.
TEST(SmallEnemyHealthLife, AnEnemyStartingWithoutHitPointsIsWarnedAboutAndGoneAfterItsFirstFrame) {
    World w(Scene(HealthEnemy(R"(, "currentHealth": 0)")));
    EXPECT_TRUE(
        w.Logged("Wolf has 'currentHealth' set to 0 or less in 'Health' script: it has died upon scene start",
                 platform::LogLevel::Warning));
    w.Step();
    EXPECT_EQ(GameObject::Find("Wolf"), nullptr);
}

TEST(SmallEnemyHealthLife, AHitFlashTogglesEveryTenthOfASecondForNineTenthsAndEndsOnTheStartColour) {
    World w(Scene(HealthEnemy(R"(, "currentHealth": 3)")));
    w.Step(3);
    auto& hp = w.Get<SmallEnemyHealth>("Wolf");
    const auto& colour = w.Get<platform::Renderer>("Wolf").material().color;
    hp.currentHealth = 2;
    // The drop in hit points is made between frames and noticed in the next one, so the flash is
    // timed from there.
    const double start = w.time() + w.frameDt();
    std::vector<int> runs; // frames of each colour in turn while flashing
    Color last = colour;
    double flashEnd = 0;
    // Sixty frames are 2 s, more than twice the flash, so the checks after the loop see the state
    // it leaves behind. A new run is opened at the first flashing frame and at each change of
    // colour; frames after the flash are left out of the runs.
    for (int f = 0; f < 60; ++f) {
        w.Step();
        if (hp.flashing) {
            flashEnd = w.time();
            if (runs.empty() || !(colour == last)) runs.push_back(0);
            ++runs.back();
            last = colour;
        }
        EXPECT_TRUE(colour == Color(1, 0, 0, 1) || colour == Color(0, 1, 0, 1));
    }
    EXPECT_NEAR(flashEnd - start, 0.9, 0.04);
    // Nine tenths of a second give about nine runs. Without this lower bound, a flash that never
    // changed colour would leave the loop below with nothing to check and pass.
    ASSERT_GE(runs.size(), 8u);
    // Three frames of 1/30 s make each tenth, the first and last runs aside.
    for (size_t i = 1; i + 1 < runs.size(); ++i)
        EXPECT_TRUE(runs[i] == 3 || runs[i] == 4) << i << ": " << runs[i];
    EXPECT_EQ(colour, Color(0, 1, 0, 1));
    EXPECT_FALSE(hp.flashing);
    EXPECT_EQ(hp.currentHealth, 2);
}

// The respawn comes before the copies are made, so with it they lie at the start (0, 5, 0) and
// without it at the place of death (7, 3, 0). The template is listed twice, so one death leaves
// two copies; it is itself parked far below, out of the way.
TEST(SmallEnemyHealthLife, ADeathRespawnsAtTheStartOrRemovesTheEnemyAndLeavesItsTemplatesWhereItThenIs) {
    const std::string bones = R"({"name": "Bones", "position": [0, -900, 0]})";
    for (const bool respawn : {true, false}) {
        SCOPED_TRACE(respawn);
        World w(Scene(bones + "," +
                      HealthEnemy(R"(, "currentHealth": 2, "spawnOnDeath": ["Bones", "Bones"], "respawn": )" +
                                  std::string(respawn ? "true" : "false"))));
        w.Step(2);
        GameObject& wolf = w.Object("Wolf");
        wolf.transform().SetPosition(Vector3(7, 3, 0));
        // A respawn has to clear this velocity, which is checked below. In the other case the
        // enemy is left at rest so that it dies exactly where it was put.
        if (respawn) w.Get<platform::Rigidbody>("Wolf").SetVelocity(Vector3(3, 1, 0));
        w.Get<SmallEnemyHealth>("Wolf").currentHealth = -1;
        // Without a respawn the enemy is destroyed in this frame, so `wolf` must not be used from
        // here on; the checks look the object up again.
        w.Step();
        const Vector3 where = respawn ? Vector3(0, 5, 0) : Vector3(7, 3, 0);
        int copies = 0;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Untagged"))
            if (o->name == "Bones(Clone)") {
                ++copies;
                EXPECT_NEAR(Vector3::Distance(o->transform().position(), where), 0, 0.05);
                EXPECT_EQ(o->transform().rotation(), Quaternion::identity());
            }
        EXPECT_EQ(copies, 2);
        if (respawn) {
            const auto& hp = w.Get<SmallEnemyHealth>("Wolf");
            EXPECT_EQ(hp.currentHealth, 2);
            EXPECT_FALSE(hp.dead);
            EXPECT_EQ(w.Get<platform::Rigidbody>("Wolf").velocity(), Vector3::zero());
            EXPECT_EQ(w.Object("Wolf").transform().position(), where);
        } else {
            EXPECT_EQ(GameObject::Find("Wolf"), nullptr);
        }
        // More frames after the death would add copies if the same death were handled again.
        w.Step(5);
        copies = 0;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Untagged"))
            copies += o->name == "Bones(Clone)";
        EXPECT_EQ(copies, 2); // once per death
    }
}

TEST(SmallEnemyHealthLife, WithoutASoundSourceOrARendererItStillDiesAndComesBackWithItsHitPoints) {
    const std::string bones = R"({"name": "Bones", "position": [0, -900, 0]})";
    for (const bool respawn : {true, false}) {
        SCOPED_TRACE(respawn);
        // The last argument leaves out the AudioSource and the MeshRenderer; the height is spelled
        // out just to reach it.
        World w(Scene(bones + "," +
                      HealthEnemy(R"(, "currentHealth": 2, "spawnOnDeath": ["Bones"], "respawn": )" +
                                      std::string(respawn ? "true" : "false"),
                                  5, true)));
        w.Step(2);
        w.Object("Wolf").transform().SetPosition(Vector3(7, 3, 0));
        w.Get<SmallEnemyHealth>("Wolf").currentHealth = 1; // a hurt flash with nothing to colour
        w.Step(2);
        w.Get<SmallEnemyHealth>("Wolf").currentHealth = -1;
        w.Step();
        if (respawn) {
            EXPECT_EQ(w.Get<SmallEnemyHealth>("Wolf").currentHealth, 2);
            EXPECT_EQ(w.Object("Wolf").transform().position(), Vector3(0, 5, 0));
        } else {
            EXPECT_EQ(GameObject::Find("Wolf"), nullptr);
        }
        int copies = 0;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Untagged"))
            copies += o->name == "Bones(Clone)";
        EXPECT_EQ(copies, 1);
        EXPECT_FALSE(w.Logged("", platform::LogLevel::Error));
    }
}

// With no hit points to come back with, a respawn would be a death in every frame, each leaving copies.
TEST(SmallEnemyHealthLife, ARespawningEnemyStartingWithoutHitPointsDiesOnceAndIsGone) {
    World w(Scene(R"({"name": "Bones", "position": [0, -900, 0]},)" +
                  HealthEnemy(R"(, "currentHealth": 0, "spawnOnDeath": ["Bones"], "respawn": true)")));
    // One frame would be enough for the death. The other nine would each add a copy if the enemy
    // kept coming back with nothing and dying again.
    w.Step(10);
    EXPECT_EQ(GameObject::Find("Wolf"), nullptr);
    int copies = 0;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Untagged"))
        copies += o->name == "Bones(Clone)";
    EXPECT_EQ(copies, 1);
}

// The dog stands at 50, far from the volume at 0, so it dies through the `bigdog` reference and
// not by touching anything. The walker first enters untagged, which costs the dog nothing.
TEST(EnemyKillerVolume, AnEnemyEnteringItTakesTheBigDogsHitPointsAndTheDogDies) {
    World w(Scene(R"({"name": "BigDog", "tag": "Enemy", "position": [50, 5, 0], "components": [
                       {"type": "Health", "currentHealth": 5}]},
                     {"name": "Killer", "position": [0, 5, 0], "components": [
                       {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                       {"type": "EnemyKiller", "bigdog": "BigDog"}]},
                     {"name": "Walker", "position": [10, 5, 0], "components": [
                       {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})"));
    w.Step(2);
    auto& dog = w.Get<Health>("BigDog");
    auto& walker = w.Object("Walker");
    walker.transform().SetPosition(Vector3(0, 5, 0));
    w.Step(3);
    EXPECT_EQ(dog.currentHealth, 5); // not an enemy
    // The walker has to leave before it is retagged, so that the second visit is a new entry made
    // under the "Enemy" tag.
    walker.transform().SetPosition(Vector3(10, 5, 0));
    w.Step(2);
    walker.tag = "Enemy";
    walker.transform().SetPosition(Vector3(0, 5, 0));
    w.Step(3);
    EXPECT_EQ(dog.currentHealth, 0);
    EXPECT_TRUE(dog.dead);
}

// The hero's test level with a slow-time volume at x = 40 and two kinematic enemies beside it.
struct SlowTime : hazardtest::Level {
    void SetUp() override {
        // The second test below also calls this by hand to start its second pass in a fresh level.
        Build(R"({"name": "Slow", "position": [40, 5, 0], "components": [
                   {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "enemySlowTime"}]},
                 {"name": "EnemyOne", "tag": "Enemy", "position": [60, 5, 0], "components": [
                   {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
                 {"name": "EnemyTwo", "tag": "Enemy", "position": [60, 8, 0], "components": [
                   {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})");
    }
    // The time scale is static and outlives the level, so a test that ended slowed down would slow
    // the tests after it.
    void TearDown() override { Time::SetTimeScale(1); }
    // The enemies stand apart in height, so they never touch.
    void Put(const std::string& name, float x) {
        // At 5 and 6 the boxes, 0.5 high, leave a gap of 0.5 between them, and both heights are
        // within the volume, which reaches from 3 to 7.
        w->Object(name).transform().SetPosition(Vector3(x, name == "EnemyOne" ? 5.f : 6.f, 0));
    }
    // Height 30 leaves the hero falling long enough for the checks that follow. A failed ASSERT in
    // here ends this helper but not the test that called it.
    void Airborne() {
        w->Object("Player").transform().SetPosition(Vector3(0, 30, 0));
        w->Step();
        ASSERT_FALSE(w->Get<PlayerMove>("Player").grounded);
    }
};

TEST_F(SlowTime, AnEnemyEnteringWhileTheHeroIsInTheAirSlowsTimeAndAnyEnemyLeavingRestoresIt) {
    // The hero on the ground: no slow-down.
    w->Step(5);
    ASSERT_TRUE(w->Get<PlayerMove>("Player").grounded);
    Put("EnemyOne", 40);
    w->Step(2);
    EXPECT_EQ(Time::timeScale(), 1);
    // Taken out again first, so that its next move into the volume counts as an entry made with
    // the hero in the air.
    Put("EnemyOne", 60);
    w->Step(2);
    Airborne();
    Put("EnemyOne", 40);
    Put("EnemyTwo", 40);
    w->Step(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    // One leaves while the other stays.
    Put("EnemyOne", 60);
    // At a scale of 0.05 game time runs twenty times slower, so many frames can pass before the
    // physics notices the exit; the loop waits for it, up to 40 frames.
    for (int f = 0; f < 40 && Time::timeScale() != 1; ++f)
        w->Step();
    EXPECT_EQ(Time::timeScale(), 1);
}

// The enemy stays inside the volume throughout, so the return to 1 cannot come from its leaving.
// The first pass holds down left shift, the second takes the hero's last hit point.
TEST_F(SlowTime, AFullTriggerPressOrTheHerosDeathPutsTimeBackAtOnce) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        SetUp();
        Airborne();
        Put("EnemyOne", 40);
        w->Step(2);
        ASSERT_FLOAT_EQ(Time::timeScale(), 0.05f);
        platform::testing::InputDriver input(*w, platform::testing::InputDriver::Source::Device);
        if (way == 0)
            input.KeyDown("left shift");
        else
            w->Get<Health>("Player").currentHealth = 0;
        w->Step(2);
        EXPECT_EQ(Time::timeScale(), 1);
        // Released at the end of the pass so that a key still held cannot carry over into the next
        // one.
        input.KeyUp("left shift");
        w->Step();
    }
}

TEST(SlowTimeInTheLevel, ThePauseMenuPutsTheSlowDownBackInItsNextFrameUnlessASequenceHoldsItsLock) {
    auto w = herotest::CreaturesFrom(18);
    w->Step(3);
    // The volume is put together in code at height 20, above the path, so the level's own walkers
    // do not wander into it.
    GameObject* volume = GameObject::Create("Slow");
    volume->transform().SetPosition(Vector3(18, 20, 0));
    volume->AddComponent<platform::BoxCollider>()->isTrigger = true;
    volume->AddComponent<enemySlowTime>();
    auto& pause = w->Get<pauseMenu>("PauseMenu");
    // Under the lock the slow-down shows: the hero is in the air when an enemy flies in.
    pause.disablePause = true;
    // Lifted above the volume and clear of the ground, because an enemy's entry slows time only
    // while the hero is in the air.
    w->Object("Player").transform().SetPosition(Vector3(18, 40, 0));
    w->Step();
    w->Object("KitEnemyA").transform().SetPosition(Vector3(18, 20, 0));
    w->Step(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    // Without it the pause menu's next frame puts time back, the enemy still inside.
    pause.disablePause = false;
    w->Step();
    EXPECT_EQ(Time::timeScale(), 1);
    // This test has no fixture to restore the static time scale, and a failed EXPECT above does
    // not stop it, so the scale is set back here for the tests that follow.
    Time::SetTimeScale(1);
}

} // namespace
