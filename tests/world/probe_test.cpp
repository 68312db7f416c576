// Trigger probes, latches and the generic prop reset, in small scenes around the hero's test level.
#include <gtest/gtest.h>

#include "hero/lifeControl.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HazardScene.h"
#include "world/TriggerParent.h"
#include "world/bringSheepOver.h"
#include "world/objectReset.h"
#include "world/switchWeightOff.h"
#include "world/triggerEnter.h"

// What a per-frame reader of a probe sees, frame by frame.
class ProbeReader : public Behaviour {
public:
    // Filled from the scene JSON, where Probe() sets it to the object the reader itself sits on.
    Ref<TriggerParent> probe;
    std::vector<bool> collided, colliding;
    std::vector<std::string> hit;
    void OnUpdate() override {
        // The three vectors grow by one element per update, so one index means the same frame in
        // all of them. A null hitObject is stored as an empty string, which keeps hit in step with
        // the others.
        collided.push_back(probe->collided);
        colliding.push_back(probe->colliding);
        hit.push_back(probe->hitObject ? probe->hitObject->name : "");
    }
};
PLATFORM_REGISTER(ProbeReader, platform::Behaviour, FIELDS(probe))

namespace {

// tags is pasted in as raw JSON, so it has to be a complete array such as ["Player"]. The box is 2
// wide in x, so at the default x of 10 it spans 9 to 11.
std::string Probe(const std::string& tags, float x = 10) {
    return R"({"name": "Probe", "position": [)" + std::to_string(x) + R"(, 1, 0],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]},
                       {"type": "TriggerParent", "tagsToCheck": )" +
           tags + R"(}, {"type": "ProbeReader", "probe": "Probe"}]})";
}

// Parked at x 30, well outside the default probe, until a test moves it in. With gravity off it
// does not fall while it waits.
const char* kCrate = R"({"name": "Crate", "tag": "Pushable", "position": [30, 1, 0], "components": [
    {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})";

struct Probes : hazardtest::Level {
    // extra is one or more JSON objects joined by commas, without enclosing brackets. Tests that
    // need another frame time pass their own wo.
    void Build(const std::string& extra, platform::testing::WorldOptions wo = {}) {
        Level::Build(extra, {}, 3, wo);
    }
    // Looks the component up in the current world on each call, so it still works after a test has
    // built a new scene.
    ProbeReader& reader() { return w->Get<ProbeReader>("Probe"); }
    // Only sets the alpha. The props and latches react during a following Step, so a test has to
    // step before it checks them.
    void Blackout() { w->Get<platform::ScreenTexture>("BlackOut").color.a = 1; }
};

TEST_F(Probes, AnEntryIsReportedForExactlyOneFrameAndAStayInEveryFrameWhileInside) {
    Build(Probe(R"(["Player"])"));
    // Frames recorded before the move are skipped by remembering the count here, so index before
    // is the first frame with the hero inside.
    const size_t before = reader().collided.size();
    w->Object("Player").transform().SetPosition(Vector3(10, 1, 0));
    w->Step(5);
    std::vector<bool> c(reader().collided.begin() + long(before), reader().collided.end());
    std::vector<bool> s(reader().colliding.begin() + long(before), reader().colliding.end());
    // The two flags do not overlap: the entry frame has collided alone, and colliding takes over
    // from the next frame.
    EXPECT_EQ(c, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(s, (std::vector<bool>{false, true, true, true, true}));
    // The hero's probe child enters right after his body in the same step: unlisted, it still names the
    // hit object once the body counted.
    EXPECT_EQ(reader().hit[before], "raycastDetector");
    EXPECT_EQ(reader().hit[before + 1], "Player"); // stays: only listed colliders
    // Read outside the frame, after the late pass: nothing is left over.
    EXPECT_FALSE(w->Get<TriggerParent>("Probe").colliding);
    EXPECT_FALSE(w->Get<TriggerParent>("Probe").hitObject);
}

TEST_F(Probes, AFrameWithoutAPhysicsStepReportsNothingEvenWithTheHeroInside) {
    platform::testing::WorldOptions wo;
    wo.frameDt = 0.01; // a physics step every second frame
    Build(Probe(R"(["Player"])"), wo);
    w->Object("Player").transform().SetPosition(Vector3(10, 1, 0));
    // Gets the entry over with, so that the frames counted below can only show the stay.
    w->Step(4);
    const size_t from = reader().colliding.size();
    w->Step(6);
    int on = 0, off = 0;
    for (size_t i = from; i < reader().colliding.size(); ++i)
        (reader().colliding[i] ? on : off)++;
    // Six frames with a physics step in every second one give three with a stay and three without,
    // whichever of the two kinds comes first.
    EXPECT_EQ(on, 3);
    EXPECT_EQ(off, 3);
}

TEST_F(Probes, TheTagRuleDecidesWhatCountsAndALaterEntrantOfTheFrameNamesTheHitObject) {
    struct Case {
        const char* name;
        const char* tags;
        // In the preset row collided is true because the test set it, not because of the crate.
        // What that row really checks is the hit name: the unlisted crate is named once something
        // has counted.
        bool preset; // something already counted earlier in the frame
        bool counts;
    } cases[] = {
        {"empty list counts a crate", "[]", false, true},
        {"unlisted tag changes nothing", R"(["Player"])", false, false},
        {"listed tag counts", R"(["Player", "Pushable"])", false, true},
        {"unlisted entrant after a count is named", R"(["Player"])", true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets a fresh scene, so no flag or crate position leaks from the row before;
        // before has to be taken again for the same reason.
        Build(Probe(k.tags) + "," + kCrate);
        const size_t before = reader().collided.size();
        if (k.preset) w->Get<TriggerParent>("Probe").collided = true;
        w->Object("Crate").transform().SetPosition(Vector3(10, 1, 0));
        w->Step();
        // The cast turns the proxy element of vector<bool> into a plain bool for the comparison.
        EXPECT_EQ(bool(reader().collided[before]), k.counts);
        EXPECT_EQ(reader().hit[before], k.counts ? "Crate" : "");
    }
}

TEST_F(Probes, AProbeWithoutATriggerColliderLogsTheError) {
    // The collider is not a trigger, and the error is expected straight after the build, with no
    // further step.
    Build(R"({"name": "Bare", "components": [{"type": "BoxCollider"}, {"type": "TriggerParent"}]})");
    EXPECT_TRUE(w->Logged("'TriggerParent' script attached to object which does not have a trigger collider",
                          platform::LogLevel::Error));
}

TEST_F(Probes, AWeightSwitchFiresOncePerLifeWhileAnEntryLatchStaysSetThroughDeaths) {
    Build(R"({"name": "Weight", "position": [10, 1, 0], "components": [
              {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "switchWeightOff"}]},
             {"name": "Entry", "position": [20, 1, 0], "components": [
              {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "triggerEnter"}]})");
    auto& weight = w->Get<switchWeightOff>("Weight");
    w->Object("Player").transform().SetPosition(Vector3(10, 1, 0));
    w->Step(2);
    EXPECT_TRUE(weight.entered);
    // The switch turns its own collider off when it fires, so it cannot fire again until the
    // blackout turns it back on.
    EXPECT_FALSE(w->Get<platform::BoxCollider>("Weight").enabled());
    // Moving on also takes the hero out of the switch, so he is not standing in it when the
    // blackout enables its collider again.
    w->Object("Player").transform().SetPosition(Vector3(20, 1, 0));
    w->Step(2);
    EXPECT_TRUE(w->Get<triggerEnter>("Entry").entered);
    Blackout();
    w->Step();
    EXPECT_FALSE(weight.entered);
    EXPECT_TRUE(w->Get<platform::BoxCollider>("Weight").enabled());
    EXPECT_TRUE(w->Get<triggerEnter>("Entry").entered);
}

// keys is spliced in right after the objectReset type, so a non-empty value must begin with a
// comma. With body false the Rigidbody is left out.
std::string Prop(const std::string& name, const std::string& keys, float x, bool body = true) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 200, 0], "components": [)" + (body ? R"({"type": "Rigidbody", "useGravity": false}, )" : "") +
           R"({"type": "BoxCollider"}, {"type": "ConstantForce"}, {"type": "objectReset")" + keys + "}]}";
}

TEST_F(Probes, AnAmmoCrateStrayingBeyondItsDistanceReturnsAtOnceAtExactlyTheDistanceItStays) {
    // The limit is strict: 100.5 away sends the crate back to x 500, while exactly 100 leaves it
    // at 600.
    for (float d : {100.5f, 100.f}) {
        SCOPED_TRACE(d);
        Build(Prop("Crate", R"(, "isAmmoCrate": true)", 500));
        auto& body = w->Get<platform::Rigidbody>("Crate");
        w->Object("Crate").transform().SetPosition(Vector3(500 + d, 200, 0));
        // Leftover speed would carry the crate past the limit during the step and spoil the case
        // at exactly 100.
        body.SetVelocity(Vector3(0, 0, 0));
        w->Step();
        const bool back = d > 100;
        EXPECT_NEAR(w->Object("Crate").transform().position().x, back ? 500 : 500 + d, 0.01);
        // The staying crate must keep constraints 0 and no force, which shows that no part of the
        // reset ran.
        EXPECT_EQ(body.constraints, back ? 56 : 0);
        EXPECT_EQ(w->Get<platform::ConstantForce>("Crate").force,
                  back ? Vector3(0, -70, 0) : Vector3::zero());
    }
}

TEST_F(Probes, TheBlackoutPutsPropsBackAtRestWithTheConstraintsOfTheirKind) {
    // The row index gives both name and start: P0 is at x 500, P5 at 550. Every body is set to
    // constraints 2 first, so the last row expects that value to survive, while the others expect
    // it to be overwritten.
    const struct {
        const char* keys;
        int constraints;
    } kinds[] = {{"", 126},
                 {R"(, "isStandard": true)", 8},
                 {R"(, "isCrow": true)", 120},
                 {R"(, "isBossTwoBoulder": true)", 56},
                 {R"(, "isAmmoCrate": true)", 56},
                 {R"(, "ignoreConstraints": true)", 2}};
    std::string scene;
    for (size_t i = 0; i < std::size(kinds); ++i)
        scene += (i ? "," : "") + Prop("P" + std::to_string(i), kinds[i].keys, 500 + 10 * float(i));
    Build(scene);
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const std::string n = "P" + std::to_string(i);
        w->Get<platform::Rigidbody>(n).constraints = 2;
        // Raised by 3 and tilted by 40 degrees, so both position and rotation have something to
        // undo.
        w->Object(n).transform().SetPositionAndRotation(Vector3(500 + 10 * float(i), 203, 0),
                                                        Quaternion::Euler(0, 0, 40));
        w->Get<platform::Rigidbody>(n).SetAngularVelocity(Vector3(0, 0, 3));
    }
    Blackout();
    w->Step();
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const std::string n = "P" + std::to_string(i);
        SCOPED_TRACE(n);
        EXPECT_EQ(w->Get<platform::Rigidbody>(n).constraints, kinds[i].constraints);
        EXPECT_NEAR(w->Object(n).transform().position().y, 200, 0.01);
        EXPECT_NEAR(Quaternion::Angle(w->Object(n).transform().rotation(), Quaternion::identity()), 0, 0.1);
        // At rest means no spin either, or it would keep turning at its start pose.
        EXPECT_NEAR(w->Get<platform::Rigidbody>(n).angularVelocity().magnitude(), 0, 1e-4);
    }
}

TEST_F(Probes, TheDarkCaveSheepResetsToItsStartUntilTheHeroPassedItsLatchAndToTheSecondPositionEverAfter) {
    Build(Prop("Sheep", R"(, "sheepDarkCave": true, "myCheckPoint": "Latch", "secondPos": "Second")", 500) +
          R"(, {"name": "Second", "position": [520, 210, 0]},
             {"name": "Latch", "position": [10, 1, 0], "components": [
              {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "bringSheepOver"}]})");
    Blackout();
    w->Step();
    // The sheep has not been moved, so this shows that the blackout does not send it to 520 before
    // the latch is set.
    EXPECT_NEAR(w->Object("Sheep").transform().position().x, 500, 0.01);
    w->Step(40); // the blackout ends
    w->Object("Player").transform().SetPosition(Vector3(10, 1, 0));
    w->Step(2);
    // An assert, because the last check means nothing if the latch was not set.
    ASSERT_TRUE(w->Get<bringSheepOver>("Latch").bringSheep);
    Blackout();
    w->Step();
    EXPECT_NEAR(w->Object("Sheep").transform().position().x, 520, 0.01);
}

TEST_F(Probes, APropWithoutABodyIsLeftWhereItIs) {
    Build(Prop("Loose", "", 500, false));
    // Moved 30 from its start, so a reset to 500 would show.
    w->Object("Loose").transform().SetPosition(Vector3(530, 200, 0));
    Blackout();
    w->Step();
    EXPECT_NEAR(w->Object("Loose").transform().position().x, 530, 0.01);
}

} // namespace

namespace {

TEST_F(Probes, EachSmallLatchReactsToItsOwnEntrantOnly) {
    Build(R"({"name": "Hut"}, {"name": "CamZone"},
             {"name": "Unload", "position": [10, 1, 0], "components": [
               {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]},
               {"type": "triggerUnloader", "objectToUnload": "Hut"}]},
             {"name": "Reached", "position": [20, 1, 0], "components": [
               {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]},
               {"type": "reachedTuvo", "camControls": "CamZone"}]},
             {"name": "Food", "position": [30, 1, 0], "components": [
               {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "foodCollider"}]},
             {"name": "Grunt", "position": [40, 1, 0], "components": [
               {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "gruntActivator"}]},
             {"name": "Bullet", "position": [50, 1, 0], "components": [
               {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "isTrigger": true},
               {"type": "bulletDie"}]},
             {"name": "antiBullet", "position": [60, 1, 0], "components": [
               {"type": "BoxCollider", "isTrigger": true}]})");
    // The triggers are 10 apart and 2 wide, so the hero touches one at a time.
    for (float x : {10.f, 20.f, 30.f, 40.f}) {
        w->Object("Player").transform().SetPosition(Vector3(x, 1, 0));
        w->Step(2);
    }
    EXPECT_FALSE(w->Object("Hut").activeSelf());
    // Read by object, component and field name, so the test does not need the C++ type.
    EXPECT_TRUE(w->Read("Reached.reachedTuvo.corvelReachedTuvo").get<bool>());
    EXPECT_FALSE(w->Object("CamZone").activeSelf());
    EXPECT_FALSE(w->Read("Food.foodCollider.landed").get<bool>()); // only the big dog food
    // The hero spent two steps in this trigger, yet the sound is counted once.
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Boss02/B2_Underwater_Grunt"), 1);
    w->Object("Bullet").transform().SetPosition(Vector3(60, 1, 0));
    w->Step(2);
    EXPECT_EQ(GameObject::Find("Bullet"), nullptr);
    Blackout();
    w->Step();
    EXPECT_TRUE(w->Object("Hut").activeSelf());
    EXPECT_FALSE(w->Object("CamZone").activeSelf()); // no reset of its own
}

TEST_F(Probes, ASeesawIsHeldWhileTheHeroIsFarFreeWhenNearAndKeepsItsStateBetween) {
    Build(Prop("Seesaw", R"(, "seesaw": true)", 500));
    auto& body = w->Get<platform::Rigidbody>("Seesaw");
    // The rows run in order on one seesaw and depend on each other. At 460, 40 away, the drag
    // stays 0 after the near row at 480 but 99 after the far row at 0, so the distance alone does
    // not decide it.
    const struct {
        float heroX;
        float drag;
    } steps[] = {{0, 99}, {480, 0}, {460, 0}, {0, 99}, {460, 99}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.heroX);
        w->Object("Player").transform().SetPosition(Vector3(s.heroX, 200, 0));
        // Clears the speed gained in the previous row, which a change of position alone need not
        // remove.
        w->Get<platform::Rigidbody>("Player").SetVelocity(Vector3::zero());
        w->Step();
        EXPECT_EQ(body.angularDrag, s.drag);
    }
}

} // namespace
