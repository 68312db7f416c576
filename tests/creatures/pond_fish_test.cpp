// The pond and its fish on the hero's test level: the pond's sight flags and the hand-over of the sheep,
// the idle swim toward the wandering target, the jump for the dragonfly and the bite, the sheep caught
// over the water and eaten in it, the support fish's bite and drag, the swings and the second biter, the
// hand-over of the main role, and the world reset in the respawn blackout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "creatures/dragonFly.h"
#include "creatures/fish.h"
#include "creatures/fishSwing.h"
#include "creatures/pond.h"
#include "creatures/sheepShenanigans.h"
#include "hero/GrabPickups.h"
#include "hero/PickupScript.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/creatures/SheepScene.h"
#include "tests/hero/HazardScene.h"
#include "world/WaterInteract.h"

namespace {

using sheeptest::Num;
constexpr float kFrame = 1.f / 30;
constexpr float kPondX = 20; // water from x = 12 to 28, 4 deep; the pond's sight 16 high over it

std::string At(float x, float y) {
    return "[" + Num(x) + ", " + Num(y) + ", 0]";
}

std::string FishController() {
    return R"({"parameters": [{"name": "Hanging"}, {"name": "Reset"}, {"name": "EatLoop"}, {"name": "JumpNBite"},
        {"name": "EatSheep"}],
      "layers": [{"name": "Base", "states": [{"name": "Swim"}, {"name": "EatLoop"}],
        "transitions": [
          {"from": "any", "to": "EatLoop", "conditions": [{"parameter": "EatLoop"}], "duration": 0},
          {"from": "EatLoop", "to": "Swim", "conditions": [{"parameter": "EatLoop", "when": "false"}],
           "duration": 0}]}]})";
}

struct FishSpec {
    std::string name;
    float x = kPondX, y = 1;
    std::string keys; // more keys of the fish component, each with a leading comma
};

std::string Fish(const FishSpec& f) {
    const std::string& n = f.name;
    return R"({"name": ")" + n + R"(Targets", "position": )" + At(f.x, f.y) +
           R"(, "children": [{"name": "Target"}]},
      {"name": ")" +
           n + R"(", "position": )" + At(f.x, f.y) +
           R"(, "components": [{"type": "Animator", "controller": )" + FishController() + R"(},
        {"type": "fish", "mypond": "Pond", "myWater": "Water", "swimTowards": ")" +
           n + R"(Targets/Target", "fishAnim": ")" + n + R"(", "rootAnim": ")" + n +
           R"(/Rig", "fishRig": ")" + n +
           R"(/Rig", "jumpRot": [0.7071068, 0, 0, 0.7071068], "eatSheepRot": [0, 0.7071068, 0, 0.7071068],
         "fishGrabOne": "SwimSheep/GrabOne", "fishGrabTwo": "SwimSheep/GrabTwo", "dragonFly": "DragonFly",
         "mySwingOne": "SwingOne", "mySwingTwo": "SwingTwo", "fishSwingGrabOne": "SwingOne/Grab",
         "fishSwingGrabTwo": "SwingTwo/Grab", "grabBox": "grabBox")" +
           f.keys + R"(}],
      "children": [{"name": "Rig", "components": [{"type": "Animator", "controller":
        {"parameters": [{"name": "EatSheep"}], "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}}]}]})";
}

struct PondOptions {
    std::string fishes;   // the fish objects, comma separated
    std::string fishList; // the pond's list, as JSON
    float sheepX = 150, sheepY = 0.5f;
    float flyX = 150, flyY = 6;
    Vector3 swingOneGrab{kPondX - 6, 9, 0};
    Vector3 swingTwoGrab{kPondX + 6, 9, 0};
};

std::string Swing(const std::string& name, const Vector3& grab) {
    return R"({"name": ")" + name + R"(", "position": )" + At(grab.x, grab.y + 3) +
           R"(, "components": [{"type": "fishSwing"}], "children": [{"name": "Grab", "position": [0, -3, 0]}]})";
}

std::string PondObjects(const PondOptions& o) {
    sheeptest::Options s;
    s.x = o.sheepX;
    s.y = o.sheepY;
    s.flags =
        R"(, "isFishSheep": true, "inwaterCollider": "SwimSheep/InWater", "splash": "SwimSheep/Splash")";
    s.children =
        R"(, {"name": "GrabOne", "position": [-0.6, -0.3, 0]}, {"name": "GrabTwo", "position": [0.6, -0.3, 0]},
        {"name": "InWater", "components": [{"type": "CapsuleCollider", "enabled": false, "radius": 0.3, "height": 0.6}]},
        {"name": "Splash", "components": [{"type": "ParticleSystem"}]})";
    s.bodyParts = R"({"name": "Sheep_Ctrl_Main"})";
    const std::string fly = At(o.flyX, o.flyY);
    return R"({"name": "Water", "tag": "Water", "layer": 4, "position": )" + At(kPondX, 2) +
           R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [16, 4, 4]},
          {"type": "WaterInteract"}]},
      {"name": "Pond", "layer": 2, "position": )" +
           At(kPondX, 8) +
           R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [16, 16, 4]},
          {"type": "pond", "fishes": )" +
           o.fishList + R"(}]},
      )" + Swing("SwingOne", o.swingOneGrab) +
           "," + Swing("SwingTwo", o.swingTwoGrab) + "," + o.fishes + "," + sheeptest::Sheep(s) +
           R"(, {"name": "Holder", "position": )" + fly + R"(, "children": [{"name": "Pointer"}]},
      {"name": "DragonFly", "tag": "Pickup", "layer": 8, "position": )" +
           fly + R"(, "components": [
        {"type": "Rigidbody", "useGravity": false, "constraints": 8},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "direction": 0},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.6},
        {"type": "PickupScript", "dragonFly": true},
        {"type": "dragonFly", "myPointer": "Holder/Pointer", "pointerHolder": "Holder", "flyDistance": 0.2,
         "dfOne": "DragonFly/WingsUp", "dfTwo": "DragonFly/WingsDown"}],
       "children": [{"name": "WingsUp"}, {"name": "WingsDown"}]})";
}

struct Pond : hazardtest::Level {
    void Make(const PondOptions& o, int settle = 1) {
        hazardtest::Options h;
        h.hero.haveTuvo = h.hero.grabbed = true;
        Build(PondObjects(o), h, settle);
    }
    // One main fish hunting the sheep at the pond's middle, and the two support fish beside it.
    void MakeSchool(PondOptions o, const std::string& mainKeys = R"(, "goAfterSheep": true)",
                    const std::string& supportKeys = "") {
        o.fishes =
            Fish({"MainFish", kPondX, 1, R"(, "mainFish": true)" + mainKeys}) + "," +
            Fish(
                {"FishOne", kPondX - 4, 1,
                 R"(, "fishOne": true, "goAfterSheep": true, "myMainFish": "MainFish", "supportGrabDelay": 1)" +
                     supportKeys}) +
            "," +
            Fish({"FishTwo", kPondX + 4, 1,
                  R"(, "fishTwo": true, "goAfterSheep": true, "supportGrabDelay": 1)" + supportKeys});
        o.fishList = R"(["MainFish", "FishOne", "FishTwo"])";
        Make(o);
    }
    fish& F(const std::string& n = "MainFish") { return w->Get<fish>(n); }
    Transform& T(const std::string& n) { return w->Object(n).transform(); }
    pond& P() { return w->Get<pond>("Pond"); }
    fishSwing& S(const std::string& n) { return w->Get<fishSwing>(n); }
    platform::Animator& Anim(const std::string& n = "MainFish") { return w->Get<platform::Animator>(n); }
    platform::Animator& SheepAnim() { return w->Get<platform::Animator>("SwimSheep/SheepBody"); }
    sheepShenanigans& Sheep() { return w->Get<sheepShenanigans>("SwimSheep"); }
    platform::Rigidbody& SheepBody() { return w->Get<platform::Rigidbody>("SwimSheep"); }
    dragonFly& Fly() { return w->Get<dragonFly>("DragonFly"); }
    GrabPickups& Grab() { return w->Get<GrabPickups>("grabBox"); }
    void Put(const std::string& n, float x, float y) {
        T(n).SetPosition(Vector3(x, y, 0));
        if (auto* b = w->Object(n).GetComponent<platform::Rigidbody>()) {
            b->SetPosition(Vector3(x, y, 0));
            b->SetVelocity(Vector3::zero());
        }
    }
    // The fly, its holder and its drift target moved together.
    void MoveFly(float x, float y) {
        T("Holder").SetPosition(Vector3(x, y, 0));
        Put("DragonFly", x, y);
        Fly().flytoPos = Vector3(x, y, 0);
    }
    // Steps until `done` holds, at most `seconds` of game time; false when it never did.
    template <class F> bool StepUntil(F done, double seconds) {
        const double end = w->time() + seconds;
        while (w->time() < end) {
            w->Step();
            if (done()) return true;
        }
        return false;
    }
    void Darken() {
        w->Get<platform::ScreenTexture>("BlackOut").color.a = 1;
        w->Step();
        ASSERT_TRUE(life().noOneCanSee);
    }
    void BlackoutToTheEnd() {
        Darken();
        for (int i = 0; i < 90 && life().noOneCanSee; ++i)
            w->Step();
        ASSERT_FALSE(life().noOneCanSee);
    }
    int Shots(const char* path) { return hazardtest::OneShots(*w, path); }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(Pond, SeesTheSheepTheHeroAndTheFlyAndHandsTheSheepToEveryFish) {
    PondOptions o;
    o.sheepX = kPondX + 2;
    o.sheepY = 6;
    MakeSchool(o);
    ASSERT_TRUE(StepUntil([&] { return P().sheepInSight; }, 1));
    for (const char* n : {"MainFish", "FishOne", "FishTwo"}) {
        EXPECT_EQ(F(n).mySheep.get(), &w->Object("SwimSheep")) << n;
        EXPECT_EQ(F(n).sheepAnim.get(), &SheepAnim()) << n;
        EXPECT_EQ(F(n).sheepRoot.get(), &w->Object("SwimSheep/SheepBody/Sheep_Ctrl_Main")) << n;
    }
    EXPECT_FALSE(P().corvelInSight);
    EXPECT_FALSE(P().dragonFlyInSight);

    // The sheep taken out of the pond: out of sight again.
    Put("SwimSheep", 150, 0.5f);
    SheepBody().isKinematic = true;
    ASSERT_TRUE(StepUntil([&] { return !P().sheepInSight; }, 0.5));

    // The hero walks in and out.
    MoveHero(kPondX - 7);
    ASSERT_TRUE(StepUntil([&] { return P().corvelInSight; }, 0.5));
    MoveHero(0);
    ASSERT_TRUE(StepUntil([&] { return !P().corvelInSight; }, 0.5));
}

TEST_F(Pond, AFishGoneFromTheListIsSkippedAndAnEmptyFirstEntryHandsNothingOver) {
    for (bool firstGone : {false, true}) {
        SCOPED_TRACE(firstGone ? "the first fish gone" : "the last fish gone");
        PondOptions o;
        o.sheepX = kPondX + 2;
        o.sheepY = 18; // falls into the pond's sight after the fish is gone
        MakeSchool(o);
        platform::Destroy(&w->Object(firstGone ? "MainFish" : "FishTwo"));
        w->Step();
        ASSERT_TRUE(StepUntil([&] { return P().sheepInSight; }, 1));
        w->Step();
        // Only while the list's first entry is there does the pond hand the sheep over.
        EXPECT_EQ(static_cast<bool>(F("FishOne").mySheep), !firstGone);
        EXPECT_EQ(static_cast<bool>(P().fishes.front()), !firstGone);
    }
}

TEST_F(Pond, AnyOtherColliderStayingInsideHidesTheSheep) {
    // A crate resting in the pond's sight beside the sheep: whichever of the two is reported last in a
    // physics step decides, so the flag flickers instead of holding.
    PondOptions o;
    o.sheepX = kPondX + 2;
    o.sheepY = 8;
    o.fishes = Fish({"MainFish", kPondX, 1, R"(, "mainFish": true)"});
    o.fishList = R"(["MainFish"])";
    hazardtest::Options h;
    h.hero.haveTuvo = h.hero.grabbed = true;
    Build(
        PondObjects(o) + R"(, {"name": "Crate", "position": )" + At(kPondX - 2, 8) +
            R"(, "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [1, 1, 1]}]})",
        h, 1);
    SheepBody().isKinematic = true;
    int seen = 0, frames = 0;
    for (; frames < 30; ++frames) {
        w->Step();
        seen += P().sheepInSight;
    }
    EXPECT_LT(seen, frames);
    // Alone in the trigger the sheep holds the flag.
    w->Object("Crate").SetActive(false);
    w->Step(2);
    for (int i = 0; i < 10; ++i) {
        w->Step();
        EXPECT_TRUE(P().sheepInSight);
    }
}

// A support fish: a main fish with nothing in the pond's sight is set idle by its sight rule at once.
TEST_F(Pond, TheFishWaitsForItsStartTimeThenSwimsFiveUnitsASecondTowardItsTarget) {
    PondOptions o;
    o.fishes = Fish({"MainFish", kPondX, 1, R"(, "fishTwo": true, "fishStartTimer": 2, "pondSize": 6)"});
    o.fishList = R"(["MainFish"])";
    Make(o);
    const Vector3 start = T("MainFish").position();
    EXPECT_FALSE(F().Idle);
    // The first target lies within the pond's width of the targets' parent.
    EXPECT_LE(std::abs(T("MainFishTargets/Target").localPosition().x), 6.f);
    while (w->time() < 1.9)
        w->Step();
    ExpectNear(T("MainFish").position(), start, 0);
    ASSERT_TRUE(StepUntil([&] { return F().Idle; }, 0.3));
    EXPECT_NEAR(w->time(), 2, 2 * kFrame);

    // A far target: 5 units per second while it lies farther than 5, the animator's speed with it.
    T("MainFishTargets/Target").SetLocalPosition(Vector3(-30, 0, 0));
    w->Step();
    const Vector3 from = T("MainFish").position();
    w->Step(30);
    const Vector3 to = T("MainFish").position();
    EXPECT_NEAR(Vector3::Distance(from, to), 5, 0.05f);
    EXPECT_NEAR(F().localVel, 5, 0.05f);
    EXPECT_NEAR(Anim().speed, (5 + 10) / 20.f, 0.01f);
    EXPECT_NEAR(to.y, start.y, 1e-4f);
    // It heads where it swims, level with the world's up.
    EXPECT_LT(Vector3::Angle(T("MainFish").forward(), Vector3::left()), 1.f);

    // Nearer than 5 the last easing factor stays: the share of the rest shrinks no more.
    T("MainFishTargets/Target").SetLocalPosition(Vector3(T("MainFish").position().x - kPondX - 4, 0, 0));
    const float kept = F().fishSpeed;
    w->Step(3);
    EXPECT_FLOAT_EQ(F().fishSpeed, kept);

    // Reached, the target jumps to a new spot within the pond's width.
    const Vector3 reached = T("MainFishTargets/Target").position();
    T("MainFish").SetPosition(reached);
    w->Step();
    EXPECT_LE(std::abs(T("MainFishTargets/Target").localPosition().x), 6.f);
}

// Where a bitten fly is sent: a start away from where it hovers, so the return shows.
const Vector3 kFlyHome(kPondX - 5, 12, 0);

void SendHomeTo(dragonFly& fly, const Vector3& home) {
    fly.startPos = home;
    fly.startPosPHolder = home;
    fly.startPosPointer = home;
}

TEST_F(Pond, TheMainFishStalksTheFlyJumpsBitesItAndSendsItHome) {
    PondOptions o;
    o.flyX = kPondX + 3;
    o.flyY = 10;
    MakeSchool(o, R"(, "goAfterSheep": true, "pondSize": 0.5)");
    // The fly's capsule is off; its trigger sphere is what the pond sees.
    ASSERT_TRUE(StepUntil([&] { return P().dragonFlyInSight; }, 0.2));
    w->Step();
    const double seen = w->time() - kFrame;
    EXPECT_TRUE(F().stalkDF);
    SendHomeTo(Fly(), kFlyHome);

    // The stalk: x toward the fly's, height kept.
    w->Step(60);
    EXPECT_NEAR(T("MainFish").position().x, T("DragonFly").position().x, 0.3f);
    EXPECT_NEAR(T("MainFish").position().y, 1, 1e-4f);
    EXPECT_EQ(Shots("event:/Environment/ENV_Fish_Jump"), 0);

    // 3 s after the sight, the jump (each fish of the school runs the sequence and its sounds, only the
    // main fish leaves the water): 80 units a second up, and the bite within 2 of the fly.
    ASSERT_TRUE(StepUntil([&] { return F().jump; }, 1.5));
    EXPECT_NEAR(w->time() - seen, 3, 2 * kFrame);
    EXPECT_EQ(Shots("event:/Environment/ENV_Fish_Jump"), 3);
    const float y0 = T("MainFish").position().y;
    w->Step();
    EXPECT_TRUE(Anim().GetBool("JumpNBite"));
    EXPECT_NEAR(T("MainFish").position().y - y0, 80 * kFrame, 1e-3f);
    ASSERT_TRUE(StepUntil([&] { return !F().canCatchFly; }, 0.25));
    EXPECT_TRUE(F().jump);
    EXPECT_LT(std::abs(T("MainFish").position().y - 80 * kFrame - 10), 2.5f);
    ExpectNear(T("Holder").position(), kFlyHome);
    // The fly itself is home too, but its own frame may already have drifted it one share (5 x frame
    // time) back toward the target it had.
    EXPECT_LT(Vector3::Distance(T("DragonFly").position(), kFlyHome), 0.2f * 8.3f);

    // The rise lasts `jumpHeightWait`, the fall half a second at 40 a second: back where it jumped from.
    ASSERT_TRUE(StepUntil([&] { return F().fall; }, 0.3));
    EXPECT_EQ(Shots("event:/Environment/ENV_Fish_Chomp"), 3);
    EXPECT_EQ(Shots("event:/Environment/ENV_Fish_Submerge"), 3);
    ASSERT_TRUE(StepUntil([&] { return !F().fall; }, 0.6));
    EXPECT_NEAR(T("MainFish").position().y, 1, 1.5f);
    EXPECT_TRUE(F().Idle);
}

TEST_F(Pond, AFlyBroughtNearIsChasedAndEatenAndTheLevitationEndsInThatFrame) {
    PondOptions o;
    o.flyX = kPondX + 8;
    o.flyY = 1.5f;
    MakeSchool(o, R"(, "goAfterSheep": true, "pondSize": 0.5)");
    MoveHero(kPondX - 1);
    w->Step(5);
    SendHomeTo(Fly(), kFlyHome);
    const Vector3 muzzle = w->Object("Player/Weapon").transform().position();
    w->Object("liftPos").transform().SetPosition(muzzle +
                                                 (T("DragonFly").position() - muzzle).normalized() * 12);
    Grab().pressGrab();
    ASSERT_TRUE(StepUntil([&] { return w->Get<PickupScript>("DragonFly").pickedup; }, 1));
    ASSERT_TRUE(Grab().isRaycastLifting);
    // Carried within 5 of the main fish: chased at 10 and bitten within 2; home at once, the gun let go.
    w->Object("liftPos").transform().SetPosition(T("MainFish").position() + Vector3(3, 0.5f, 0));
    ASSERT_TRUE(StepUntil([&] { return !F().canCatchFly; }, 2));
    EXPECT_FALSE(Grab().isRaycastLifting);
    ExpectNear(T("Holder").position(), kFlyHome);
    w->Step(3);
    EXPECT_FALSE(w->Get<PickupScript>("DragonFly").pickedup);
    // The next catch needs the fly more than 5 away first: it is (home is far), so the latch is armed.
    EXPECT_TRUE(F().canCatchFly);
}

TEST_F(Pond, ALevitatedSheepOverThePondIsBittenTornFromTheGunAndEatenInTheWater) {
    PondOptions o;
    o.sheepX = kPondX - 12;
    o.sheepY = 0.5f;
    MakeSchool(o, R"(, "goAfterSheep": true, "pondSize": 0.5)");
    MoveHero(kPondX - 16);
    w->Step(5);
    w->Object("liftPos").transform().SetPosition(T("SwimSheep").position());
    w->Step();
    Grab().pressGrab();
    ASSERT_TRUE(StepUntil([&] { return w->Get<PickupScript>("SwimSheep").pickedup; }, 2));
    // Held still over the pond, high above the main fish (within the gun's reach from the bank):
    // stalked for 3 s, then the jump reaches it.
    MoveHero(kPondX - 9);
    w->Step();
    const Vector3 muzzle = w->Object("Player/Weapon").transform().position();
    const Vector3 over(kPondX, 9, 0);
    w->Object("liftPos").transform().SetPosition(
        muzzle + (over - muzzle).normalized() * std::min(11.f, Vector3::Distance(over, muzzle)));
    ASSERT_TRUE(StepUntil([&] { return P().sheepInSight; }, 3));
    ASSERT_TRUE(StepUntil([&] { return F().stalkSheep; }, 0.5));
    ASSERT_TRUE(StepUntil([&] { return F().jump; }, 3.5));
    ASSERT_TRUE(StepUntil([&] { return F().grabSheep; }, 0.3));
    EXPECT_FALSE(Sheep().inWater);
    ExpectNear(T("MainFish").position(), T("SwimSheep").position());
    ExpectNear(T("MainFish/Rig").localPosition(), Vector3(-0.25f, -1.67f, -3.06f));
    EXPECT_FLOAT_EQ(Anim().speed, 2.5f);
    EXPECT_FALSE(F().jump);
    EXPECT_FALSE(Grab().isRaycastLifting);
    ASSERT_TRUE(StepUntil([&] { return !w->Get<PickupScript>("SwimSheep").pickedup; }, 0.5));

    // It falls into the water in the pond's sight and is eaten.
    ASSERT_TRUE(StepUntil([&] { return F().eatSheep; }, 3));
    EXPECT_FALSE(F().grabSheep);
    w->Step(2);
    EXPECT_EQ(w->Object("SwimSheep").tag, "Untagged");
    EXPECT_TRUE(SheepAnim().GetBool("fishEat"));
    EXPECT_TRUE(Anim().GetBool("EatSheep"));
    EXPECT_TRUE(w->Get<platform::Animator>("MainFish/Rig").GetBool("EatSheep"));
    EXPECT_FALSE(w->Get<platform::BoxCollider>("Pond").enabled());
    ExpectNear(T("SwimSheep/SheepBody/Sheep_Ctrl_Main").localPosition(), Vector3(0, 0.09f, 0));
    ExpectNear(T("MainFish/Rig").localPosition(), Vector3(0, 2.5f, 0));
    EXPECT_TRUE(Quaternion::Angle(T("MainFish").rotation(), Quaternion{0, 0.7071068f, 0, 0.7071068f}) < 0.5f);

    // The world reset frees the sheep and the pond (the sheep's own reset puts it back on the bank; here
    // it stays in the water, so the first blackout frame shows the fish's part).
    Darken();
    EXPECT_FALSE(F().eatSheep);
    EXPECT_FALSE(SheepAnim().GetBool("fishEat"));
    EXPECT_FALSE(SheepBody().isKinematic);
    EXPECT_TRUE(SheepBody().useGravity);
    EXPECT_TRUE(w->Get<platform::BoxCollider>("Pond").enabled());
    // Switched off through the meal, the pond's trigger saw no one leave: it forgets what it saw.
    EXPECT_FALSE(P().sheepInSight);
    EXPECT_FALSE(Anim().GetBool("EatSheep"));
    // The root rig's meal flag is left as it was.
    EXPECT_TRUE(w->Get<platform::Animator>("MainFish/Rig").GetBool("EatSheep"));
}

TEST_F(Pond, SupportFishBiteAfterTheirDelayAndDragTheSheepDownFiveASecond) {
    PondOptions o;
    o.sheepX = kPondX + 1;
    o.sheepY = 6;
    // The main fish leaves the sheep to them.
    MakeSchool(o, "");
    ASSERT_TRUE(StepUntil([&] { return Sheep().inWater && P().sheepInSight; }, 3));
    w->Step();
    const double began = w->time() - kFrame;
    EXPECT_FALSE(F("FishOne").supportCanEat);
    EXPECT_FALSE(F("FishOne").supportEat);
    ASSERT_TRUE(StepUntil([&] { return F("FishOne").supportEat; }, 1.5));
    const double bit = w->time();
    EXPECT_NEAR(bit - began, 1, 2 * kFrame);
    w->Step(45);
    for (const char* n : {"FishOne", "FishTwo"}) {
        EXPECT_TRUE(F(n).supportEat) << n;
        EXPECT_TRUE(Anim(n).GetBool("EatLoop")) << n;
        EXPECT_TRUE(Anim(n).IsInState(0, "EatLoop")) << n;
        EXPECT_FALSE(F(n).Idle) << n;
    }
    ExpectNear(T("FishOne").position(), T("SwimSheep/GrabOne").position(), 0.3f);
    ExpectNear(T("FishTwo").position(), T("SwimSheep/GrabTwo").position(), 0.3f);

    // 6 s after the bite each support fish drags it down 5 a second, without end: 10 a second for two.
    ASSERT_TRUE(StepUntil([&] { return F("FishOne").dragSheepDown; }, 6));
    EXPECT_NEAR(w->time() - bit, 6, 2 * kFrame);
    w->Step();
    const float y0 = T("SwimSheep").position().y;
    w->Step(60);
    EXPECT_NEAR(y0 - T("SwimSheep").position().y, 2 * 5 * 2, 0.05f);
    EXPECT_TRUE(SheepBody().isKinematic);
    EXPECT_FALSE(w->Get<platform::CapsuleCollider>("SwimSheep").enabled());
    EXPECT_TRUE(F("FishOne").supportEat);

    BlackoutToTheEnd();
    EXPECT_FALSE(F("FishOne").dragSheepDown);
    EXPECT_FALSE(F("FishOne").supportEat);
    EXPECT_FALSE(SheepBody().isKinematic);
    EXPECT_TRUE(w->Get<platform::CapsuleCollider>("SwimSheep").enabled());
    EXPECT_FALSE(Anim("FishOne").GetBool("EatLoop"));
}

// A swing whose grab point hangs 10 over the main fish, and the fly over it: the fish's jump for the fly
// passes the grab point and hangs on it, and the sunk swing brings it back to its depth.
PondOptions SwingOverTheFish() {
    PondOptions o;
    o.swingOneGrab = Vector3(kPondX, 11, 0);
    o.flyX = kPondX;
    o.flyY = 15;
    return o;
}

TEST_F(Pond, TheMainFishJumpingPastASwingTakesItHangsAndSinksWithIt) {
    MakeSchool(SwingOverTheFish(), R"(, "goAfterSheep": true, "pondSize": 0.5)");
    ASSERT_TRUE(StepUntil([&] { return F().jump; }, 3.5));
    EXPECT_FALSE(S("SwingOne").wasGrabbed);
    ASSERT_TRUE(StepUntil([&] { return F().fishCaughtSwing; }, 0.3));
    const double hung = w->time();
    EXPECT_TRUE(S("SwingOne").wasGrabbed);
    EXPECT_TRUE(S("SwingOne").moveDown);
    EXPECT_FALSE(S("SwingTwo").wasGrabbed);
    EXPECT_FALSE(F().jump);
    EXPECT_TRUE(Anim().GetBool("Hanging"));
    EXPECT_FALSE(Anim().GetBool("Reset"));
    EXPECT_LT(Quaternion::Angle(T("MainFish/Rig").rotation(), Quaternion{0.7071068f, 0, 0, 0.7071068f}),
              0.5f);
    // The swing sinks by 10, easing at 6 a second; the fish hangs at its grab point.
    w->Step(90);
    EXPECT_NEAR(T("SwingOne").position().y, 14 - 10, 0.01f);
    ExpectNear(T("MainFish").position(), T("SwingOne/Grab").position());
    int ropes = 0;
    for (const auto& e : w->Events("audio.start"))
        ropes += e.data["id"] == F().grabRopeSound.id();
    EXPECT_EQ(ropes, 1);

    // The first support fish takes the main role 2 s after the hang, the second never.
    EXPECT_TRUE(F("FishOne").mainFish);
    EXPECT_FALSE(F("FishOne").fishOne);
    EXPECT_FALSE(F("FishTwo").mainFish);
    (void)hung;

    // The world reset gives the roles back and puts the swing and the fish back.
    BlackoutToTheEnd();
    EXPECT_FALSE(F("FishOne").mainFish);
    EXPECT_TRUE(F("FishOne").fishOne);
    EXPECT_FALSE(F("FishOne").switcharoo);
    EXPECT_FALSE(F().fishCaughtSwing);
    EXPECT_FALSE(Anim().GetBool("Hanging"));
    EXPECT_FALSE(S("SwingOne").wasGrabbed);
    EXPECT_FALSE(S("SwingOne").moveDown);
    ExpectNear(T("SwingOne").position(), S("SwingOne").startPos);
    EXPECT_NEAR(T("MainFish").position().y, 1, 1e-4f);
}

TEST_F(Pond, TheFirstSupportFishBecomesTheMainFishTwoSecondsAfterTheHang) {
    MakeSchool(SwingOverTheFish(), R"(, "goAfterSheep": true, "pondSize": 0.5)");
    ASSERT_TRUE(StepUntil([&] { return F().fishCaughtSwing; }, 4));
    const double hung = w->time();
    ASSERT_TRUE(StepUntil([&] { return F("FishOne").mainFish; }, 2.5));
    EXPECT_NEAR(w->time() - hung, 2, 2 * kFrame);
    EXPECT_FALSE(F("FishOne").fishOne);
    EXPECT_TRUE(F("FishOne").switcharoo);
}

TEST_F(Pond, TheWorldResetPutsTheSwingsBackEvenBeforeAnySheepWasHandedOver) {
    MakeSchool(SwingOverTheFish(), R"(, "goAfterSheep": true, "pondSize": 0.5)");
    ASSERT_TRUE(StepUntil([&] { return F().fishCaughtSwing; }, 4));
    ASSERT_FALSE(F().mySheep);
    BlackoutToTheEnd();
    EXPECT_FALSE(F().fishCaughtSwing);
    EXPECT_FALSE(Anim().GetBool("Hanging"));
    EXPECT_TRUE(Anim().GetBool("Reset") || !life().noOneCanSee);
    EXPECT_FALSE(S("SwingOne").wasGrabbed);
    ExpectNear(T("SwingOne").position(), S("SwingOne").startPos);
}

struct Biter {
    bool secondBiter;
    const char* swing;
    bool hangs;
};

TEST_F(Pond, ASecondBiterHangsOnlyOnASwingItsFirstFishHasNotTaken) {
    for (const Biter& c :
         {Biter{true, "SwingOne", false}, Biter{false, "SwingOne", true}, Biter{true, "SwingTwo", true}}) {
        SCOPED_TRACE(std::string(c.secondBiter ? "second biter at " : "main fish at ") + c.swing);
        PondOptions o;
        // Level with the fish: taken and hung on in the frame the fish comes within 1.
        o.swingOneGrab = Vector3(kPondX + 0.5f, 1, 0);
        o.swingTwoGrab = Vector3(kPondX - 6, 1, 0); // level with the fish: taken and hung on in one frame
        // It waits (no idle swim, so no height hold) while the test carries it; the hero in the pond's
        // sight keeps the sight rule from setting it idle.
        o.fishes =
            Fish({"MainFish", kPondX, 1, R"(, "mainFish": true)"}) + "," +
            Fish(
                {"Biter", kPondX + 5, 1,
                 std::string(
                     R"(, "mainFish": true, "fishStartTimer": 1000, "firstFish": "MainFish", "seconBiter": )") +
                     (c.secondBiter ? "true" : "false")});
        o.fishList = R"(["MainFish", "Biter"])";
        Make(o);
        MoveHero(kPondX - 7);
        ASSERT_TRUE(StepUntil([&] { return F().fishCaughtSwing; }, 0.2));
        ASSERT_TRUE(StepUntil([&] { return P().corvelInSight; }, 0.5));
        EXPECT_TRUE(F().grabSwingOne);
        for (int i = 0; i < 10; ++i) {
            T("Biter").SetPosition(T(std::string(c.swing) + "/Grab").position() + Vector3(0.5f, 0, 0));
            w->Step();
        }
        EXPECT_EQ(F("Biter").fishCaughtSwing, c.hangs);
        EXPECT_EQ(Anim("Biter").GetBool("Hanging"), c.hangs);
        // A taken swing is never taken twice.
        EXPECT_EQ(F("Biter").grabSwingOne, false);
        EXPECT_EQ(F("Biter").grabSwingTwo, std::string(c.swing) == "SwingTwo");
    }
}

TEST_F(Pond, TheHeroInTheWaterStopsEachFishsIdleSwimOncePerLife) {
    PondOptions o;
    MakeSchool(o);
    w->Step(5);
    ASSERT_TRUE(F("FishTwo").Idle);
    MoveHero(kPondX - 6);
    w->Object("Player").transform().SetPosition(Vector3(kPondX - 6, 2, 0));
    ASSERT_TRUE(StepUntil([&] { return w->Get<WaterInteract>("Water").playerEnteredWater; }, 1));
    w->Step();
    for (const char* n : {"MainFish", "FishOne", "FishTwo"})
        EXPECT_FALSE(F(n).canAttackPlayer) << n;
    // The attack's delay raises the grab flag while the hero stays in the pond.
    ASSERT_TRUE(StepUntil([&] { return F("FishOne").grabPlayer; }, 1.5));
    MoveHero(0);
    ASSERT_TRUE(StepUntil([&] { return !P().corvelInSight; }, 1));
    w->Step();
    EXPECT_FALSE(F("FishOne").grabPlayer);
    BlackoutToTheEnd();
    EXPECT_TRUE(F("FishOne").canAttackPlayer);
}

} // namespace
