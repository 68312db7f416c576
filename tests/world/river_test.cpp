// The river ride: standing still on the crate boards it and the crate carries the hero as its child; a shot
// at the start sets the crate's clip going, arms the challenge, shakes the camera and lets the rocks fall;
// each post entered becomes the saved one, and after a death the saved post restarts the clip from its own
// place once the hero stands in it; before any post a death stops the ride until it is shot again.
#include <gtest/gtest.h>

#include <string>

#include "hero/withoutdying.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/InputDriver.h"
#include "tests/hero/HazardScene.h"
#include "world/crateRiverStart.h"
#include "world/streamCheck.h"
#include "world/triggerEnter.h"
#include "world/waterCrate.h"

namespace {

using platform::testing::InputDriver;

// The crate rests at x = 10 with its top at 2.75; its clip "WaterCrate" carries it 40 along x in 8 s
// (5 a second). Posts at x = 25 and 40 stand at their places in the clip; the ride's end is at x = 49.
const char* kRiver = R"(
    {"name": "Z_MAINS"},
    {"name": "RiverCrate", "position": [10, 2.5, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "BoxCollider", "size": [3, 0.5, 3]},
      {"type": "Animator", "controller": {
        "parameters": [{"name": "Start"}],
        "layers": [{"name": "Base",
          "states": [{"name": "Idle", "posed": true, "localPosition": [10, 2.5, 0]},
                     {"name": "WaterCrate", "length": 8, "loop": false, "keys": [
                       {"time": 0, "localPosition": [10, 2.5, 0]}, {"time": 1, "localPosition": [50, 2.5, 0]}]}],
          "transitions": [
            {"from": "Idle", "to": "WaterCrate", "duration": 0, "conditions": [{"parameter": "Start"}]},
            {"from": "WaterCrate", "to": "Idle", "duration": 0,
             "conditions": [{"parameter": "Start", "when": "false"}]}]}]}},
      {"type": "waterCrate"}]},
    {"name": "RideStart", "position": [5, 6, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
      {"type": "crateRiverStart", "deathCheck": "Challenge", "crateAnim": "RiverCrate", "rocks": ["Rock"],
       "camShake": "Shaker"}]},
    {"name": "Shaker", "active": false},
    {"name": "Rock", "position": [30, 12, 1.5], "components": [
      {"type": "Rigidbody", "constraints": 126}, {"type": "SphereCollider", "radius": 0.4}]},
    {"name": "Challenge", "components": [{"type": "withoutdying", "outTrigger": "RiverEnd"}]},
    {"name": "RiverEnd", "position": [49, 4, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 6, 4]}, {"type": "triggerEnter"}]},
    {"name": "PostOne", "position": [25, 4, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 6, 4]},
      {"type": "streamCheck", "crateAnim": "RiverCrate", "startCheck": "RideStart", "streamCheckPts": ["PostTwo"],
       "animTime": 4384.125}]},
    {"name": "PostTwo", "position": [40, 4, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 6, 4]},
      {"type": "streamCheck", "crateAnim": "RiverCrate", "startCheck": "RideStart", "streamCheckPts": ["PostOne"],
       "animTime": 8768.25}]},
    {"name": "Edge", "tag": "Plemmowici", "position": [-80, 1, 0], "components": [
      {"type": "BoxCollider", "size": [0.6, 2, 2]}]},
    {"name": "Bullet", "tag": "Gun", "position": [-50, 6, 0], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.2, "isTrigger": true}]})";

class River : public hazardtest::Level {
protected:
    void SetUp() override {
        hazardtest::Options o;
        o.hero.heroY = 3.8f;
        o.hero.haveTuvo = true;
        o.hero.grabbed = true;
        Build(kRiver, o, 1);
        w->Object("Player").transform().SetPosition(Vector3(10, 3.8f, 0));
    }
    waterCrate& crate() { return w->Get<waterCrate>("RiverCrate"); }
    crateRiverStart& start() { return w->Get<crateRiverStart>("RideStart"); }
    streamCheck& post(const std::string& name) { return w->Get<streamCheck>(name); }
    withoutdying& challenge() { return w->Get<withoutdying>("Challenge"); }
    platform::Animator& anim() { return w->Get<platform::Animator>("RiverCrate"); }
    float CrateX() { return w->Object("RiverCrate").transform().position().x; }
    float HeroX() { return w->Object("Player").transform().position().x; }
    Transform* HeroParent() { return w->Object("Player").transform().parent(); }
    Transform* Of(const std::string& name) { return &w->Object(name).transform(); }
    void Shoot() {
        w->Object("Bullet").transform().SetPosition(Vector3(5, 6, 0));
        w->Step(2);
        w->Object("Bullet").transform().SetPosition(Vector3(-50, 6, 0));
        w->Step();
    }
    int Quakes() { return hazardtest::OneShots(*w, "event:/Environment/ENV_Earthquake"); }
    // A death by a fall with the respawn where `x` says; steps until its blackout is over.
    void DieAndRespawnAt(float x, float y = 3.8f) {
        life().respawnPos = Vector3(x, y, 0);
        life().dieFall = true;
        w->Step();
        for (int i = 0; i < 150 && !life().noOneCanSee; ++i)
            w->Step();
        ASSERT_TRUE(life().noOneCanSee);
        for (int i = 0; i < 60 && life().noOneCanSee; ++i)
            w->Step();
        ASSERT_FALSE(life().noOneCanSee);
    }
};

TEST_F(River, StandingStillOnTheCrateBoardsItWithTheDogInTheBagAndTheJumpButtonLetsGo) {
    w->Step(20);
    EXPECT_TRUE(crate().playerIsMine);
    EXPECT_EQ(HeroParent(), Of("RiverCrate"));
    EXPECT_EQ(w->Object("TUVO").transform().parent(), Of("RiverCrate"));
    EXPECT_TRUE(crate().lockRot); // no stick moves: his facing is held
    InputDriver touch(*w);
    touch.Press("Jump");
    w->Step(2); // let go at the end of the first frame, handed back in the next
    EXPECT_FALSE(crate().playerIsMine);
    EXPECT_EQ(HeroParent(), Of("Z_MAINS"));
    EXPECT_EQ(w->Object("TUVO").transform().parent(), Of("Z_MAINS"));
    touch.Release("Jump");
    w->Step(60); // he lands on it again and stands still
    EXPECT_TRUE(crate().playerIsMine);
    EXPECT_EQ(HeroParent(), Of("RiverCrate"));
    // Walking does not let go; it only keeps the touch from boarding.
    touch.HoldAxis("Horizontal", 1);
    w->Step();
    EXPECT_TRUE(crate().leftright);
    EXPECT_FALSE(crate().lockRot);
    EXPECT_TRUE(crate().playerIsMine);
}

TEST_F(River, AShotStartsTheRideOnceAndTheCrateCarriesTheHeroDownstream) {
    w->Step(20);
    ASSERT_TRUE(crate().playerIsMine);
    Shoot();
    EXPECT_TRUE(start().triggered);
    EXPECT_TRUE(anim().GetBool("Start"));
    EXPECT_TRUE(challenge().hot);
    EXPECT_EQ(Quakes(), 1);
    EXPECT_TRUE(w->Object("Shaker").activeSelf());
    EXPECT_EQ(w->Get<platform::Rigidbody>("Rock").constraints, 104);
    // A second shot while the ride runs does nothing.
    Shoot();
    EXPECT_EQ(Quakes(), 1);
    w->StepSeconds(2.1);
    EXPECT_FALSE(w->Object("Shaker").activeSelf());
    // 5 a second, with the hero standing on it.
    EXPECT_NEAR(CrateX(), 10 + 5 * 2.2f, 1);
    EXPECT_NEAR(HeroX(), CrateX(), 1.5);
    EXPECT_GT(w->Object("Rock").transform().position().y, 0);
    EXPECT_LT(w->Object("Rock").transform().position().y, 12);
    // Into the first post: it is saved and the start gives up the reset.
    w->StepSeconds(1.5);
    EXPECT_TRUE(post("PostOne").saved);
    EXPECT_TRUE(post("PostOne").reachedPoint);
    EXPECT_FALSE(start().check42);
    w->StepSeconds(3.5);
    EXPECT_TRUE(post("PostTwo").saved);
    EXPECT_FALSE(post("PostOne").saved);
    EXPECT_NEAR(HeroX(), CrateX(), 1.5);
}

TEST_F(River, AfterADeathTheSavedPostRestartsTheRideFromItsPlaceWithTheHeroAboard) {
    w->Step(20);
    Shoot();
    w->StepSeconds(3.6); // past the first post at x = 25
    ASSERT_TRUE(post("PostOne").saved);
    ASSERT_FALSE(post("PostTwo").saved);
    // He dies on the crate; the respawn is over the first post.
    DieAndRespawnAt(25);
    EXPECT_FALSE(crate().wasImpaled);
    EXPECT_TRUE(challenge().failed);
    // The blackout handed him back to the holder; the clip was restarted at the post's place, under him.
    EXPECT_EQ(start().check42, false);
    EXPECT_NEAR(CrateX(), 25, 1);
    w->Step(30);
    EXPECT_TRUE(crate().playerIsMine);
    EXPECT_EQ(HeroParent(), Of("RiverCrate"));
    EXPECT_TRUE(anim().GetBool("Start"));
    // The ride goes on from there to the second post.
    w->StepSeconds(3.2);
    EXPECT_TRUE(post("PostTwo").saved);
    EXPECT_NEAR(HeroX(), CrateX(), 1.5);
    EXPECT_GT(CrateX(), 40);
    // The challenge stays failed to the end of the river.
    w->StepSeconds(2.5);
    EXPECT_TRUE(w->Get<triggerEnter>("RiverEnd").entered);
    EXPECT_TRUE(challenge().failed);
    EXPECT_FALSE(challenge().success);
}

TEST_F(River, ADeathBeforeAnyPostStopsTheRideUntilItIsShotAgain) {
    w->Step(20);
    Shoot();
    w->StepSeconds(1);
    DieAndRespawnAt(10);
    EXPECT_FALSE(start().triggered);
    EXPECT_FALSE(anim().GetBool("Start"));
    EXPECT_NEAR(CrateX(), 10, 1e-3); // back at its rest
    EXPECT_TRUE(start().check42);
    w->Step(30);
    EXPECT_NEAR(CrateX(), 10, 1e-3);
    // Shot again, it goes again; the challenge failed for good.
    Shoot();
    EXPECT_TRUE(start().triggered);
    EXPECT_EQ(Quakes(), 2);
    EXPECT_FALSE(challenge().hot);
    w->StepSeconds(1);
    EXPECT_GT(CrateX(), 13);
}

TEST_F(River, AnImpaleDeathLetsTheHeroGoAndTheCrateDoesNotTakeHimWhileItsLockRuns) {
    w->Step(20);
    ASSERT_TRUE(crate().playerIsMine);
    life().dieFallImpale = true;
    w->Step();
    EXPECT_FALSE(crate().playerIsMine);
    EXPECT_EQ(HeroParent(), Of("Z_MAINS"));
    // Standing still on the crate boards it for a step, but the impale lock lets him go again each frame.
    for (int i = 0; i < 30; ++i) {
        w->Step();
        EXPECT_EQ(HeroParent(), Of("Z_MAINS"));
    }
}

TEST_F(River, AnEdgeHandsTheHeroBackWhileItTouchesAndFiftyAwayNoOtherRuleRuns) {
    w->Step(20);
    ASSERT_EQ(HeroParent(), Of("RiverCrate"));
    // An edge object against him on the crate: back to the holder, though he still counts as riding.
    w->Object("Edge").transform().SetPosition(Vector3(9.3f, 3.8f, 0));
    w->Step(2);
    EXPECT_TRUE(crate().hittingEdge);
    EXPECT_EQ(HeroParent(), Of("Z_MAINS"));
    EXPECT_TRUE(crate().playerIsMine);
    w->Object("Edge").transform().SetPosition(Vector3(-80, 1, 0));
    w->Step(3);
    EXPECT_EQ(HeroParent(), Of("RiverCrate"));
    // 50 or more away, riding or not, nothing moves him between parents...
    w->Object("Player").transform().SetParent(nullptr);
    MoveHero(70);
    w->Step(3);
    crate().playerIsMine = true;
    w->Step(2);
    EXPECT_EQ(HeroParent(), nullptr);
    crate().playerIsMine = false;
    w->Step(2);
    EXPECT_EQ(HeroParent(), nullptr);
    // ...but an edge still hands him back.
    w->Object("Edge").transform().SetPosition(Vector3(70.7f, 1, 0));
    w->Step(2);
    EXPECT_EQ(HeroParent(), Of("Z_MAINS"));
}

} // namespace
