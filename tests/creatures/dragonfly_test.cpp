// The dragonfly on the real frame loop: its pointer's jumps every 2 s and the drift toward it, the wing
// swap every 0.01 s, the holder riding with it while it is levitated and the hover where it is let go,
// `caught`, and its world reset in the respawn blackout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "creatures/dragonFly.h"
#include "hero/GrabPickups.h"
#include "hero/PickupScript.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/hero/HazardScene.h"

namespace {

// The hero's test level (the hero at x = 0, with the dog in his bag and his gun) with a dragonfly, its
// holder and its pointer at (x, 6).
struct Fly : hazardtest::Level {
    void Make(float x, const std::string& flyKeys = "", platform::testing::WorldOptions wo = {}) {
        hazardtest::Options o;
        o.hero.haveTuvo = o.hero.grabbed = true;
        const std::string at = "[" + platform::Json(x).dump() + ", 6, 0]";
        Build(R"({"name": "Holder", "position": )" + at + R"(, "children": [{"name": "Pointer"}]},
                 {"name": "DragonFly", "tag": "Pickup", "layer": 8, "position": )" +
                  at + R"(, "components": [
                   {"type": "Rigidbody", "useGravity": false, "constraints": 8},
                   {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "direction": 0},
                   {"type": "SphereCollider", "isTrigger": true, "radius": 0.6},
                   {"type": "PickupScript", "dragonFly": true},
                   {"type": "dragonFly", "myPointer": "Holder/Pointer", "pointerHolder": "Holder",
                    "dfOne": "DragonFly/WingsUp", "dfTwo": "DragonFly/WingsDown")" +
                  flyKeys + R"(}],
                  "children": [{"name": "WingsUp"}, {"name": "WingsDown"}]})",
              o, 1, wo);
    }
    dragonFly& fly() { return w->Get<dragonFly>("DragonFly"); }
    Transform& flyT() { return w->Object("DragonFly").transform(); }
    Transform& pointer() { return w->Object("Holder/Pointer").transform(); }
    Transform& holder() { return w->Object("Holder").transform(); }
    bool held() { return w->Get<PickupScript>("DragonFly").pickedup; }
    bool capsuleOn() { return w->Get<platform::CapsuleCollider>("DragonFly").enabled(); }
    // The gun aimed at the fly (its lift point 12 from the muzzle, toward the fly) lifts it to its arc, 12
    // beside and 9 above the hero; its drop lets it go.
    void Lift() {
        const Vector3 muzzle = w->Object("Player/Weapon").transform().position();
        LiftTo(muzzle + (flyT().position() - muzzle).normalized() * 12);
        w->Get<GrabPickups>("grabBox").pressGrab();
        for (int f = 0; f < 10 && !held(); ++f)
            w->Step();
        ASSERT_TRUE(held());
    }
    void Release() {
        w->Get<GrabPickups>("grabBox").turnOffGrab(false);
        for (int f = 0; f < 10 && held(); ++f)
            w->Step();
        ASSERT_FALSE(held());
        w->Step(); // the fly's own frame that sees it let go
    }
    void LiftTo(const Vector3& p) { w->Object("liftPos").transform().SetPosition(p); }
    // Seconds of game time between the pointer's moves over `seconds`.
    std::vector<double> PointerMoves(double seconds) {
        std::vector<double> at;
        Vector3 last = pointer().localPosition();
        const double end = w->time() + seconds;
        while (w->time() < end) {
            w->Step();
            if (pointer().localPosition() != last) at.push_back(w->time());
            last = pointer().localPosition();
        }
        return at;
    }
};

TEST_F(Fly, ItBuzzesOnceAtItsCreationWhereItHovers) {
    Make(100);
    w->Step(30);
    int buzzes = 0;
    for (const auto& e : w->Events("audio.oneshot"))
        if (e.data["path"] == "event:/Environment/ENV_Dragonfly_Buzz") {
            ++buzzes;
            EXPECT_EQ(e.data["position"], platform::Json::array({100, 6, 0}));
        }
    EXPECT_EQ(buzzes, 1);
}

TEST_F(Fly, FarFromTheHeroItWandersFromTheFirstFrameToANewSpotAroundTheHolderEveryTwoSeconds) {
    Make(100);
    const double created = w->time();
    const std::vector<double> moves = PointerMoves(9);
    ASSERT_EQ(moves.size(), 4u);
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_NEAR(moves[i] - created, 2.0 * static_cast<double>(i + 1), 0.05) << i;
    // Within ±15 across and ±5 up and down of the holder, in the play plane.
    const Vector3 p = pointer().localPosition();
    EXPECT_LE(std::fabs(p.x), 15);
    EXPECT_LE(std::fabs(p.y), 5);
    EXPECT_EQ(p.z, 0);
    // Each frame it moves a sixth (5 x 1/30) of the way left to the pointer, held level.
    const Vector3 before = flyT().position();
    const Vector3 target = fly().flytoPos;
    EXPECT_EQ(target, pointer().position());
    flyT().SetRotation(Quaternion::Euler(0, 0, 40));
    w->Step();
    const Vector3 expected = before + (target - before) * (5.f / 30.f);
    EXPECT_NEAR(Vector3::Distance(flyT().position(), expected), 0, 1e-3);
    EXPECT_EQ(flyT().rotation(), Quaternion::identity());
    EXPECT_FALSE(capsuleOn());
}

TEST_F(Fly, BeforeTheFirstResetTheHerosComingNearStartsSecondCopiesAndAfterItOnlyOne) {
    Make(100);
    w->StepSeconds(1);
    EXPECT_EQ(fly().RunningCount("MovePointer"), 1);
    MoveHero(95); // the fly wanders within 15 of x = 100
    w->Step(2);
    EXPECT_EQ(fly().RunningCount("MovePointer"), 2);
    EXPECT_FALSE(fly().canStartCoroutine);
    // Two loops about a second apart: a new target about every second.
    EXPECT_EQ(PointerMoves(3.5).size(), 3u);
    // The world reset stops both; the hero, back at the start, is too far for a new one.
    life().dieFall = true;
    bool wasBlack = false;
    for (int f = 0; f < 150; ++f) {
        w->Step();
        wasBlack = wasBlack || life().noOneCanSee;
    }
    ASSERT_TRUE(wasBlack);
    EXPECT_EQ(fly().RunningCount("MovePointer"), 0);
    EXPECT_EQ(fly().RunningCount("wingFlap"), 0);
    EXPECT_TRUE(fly().canStartCoroutine);
    EXPECT_LT(w->Object("Player").transform().position().x, 70);
    EXPECT_TRUE(PointerMoves(5).empty());
    MoveHero(95);
    w->Step(2);
    EXPECT_EQ(fly().RunningCount("MovePointer"), 1);
    EXPECT_EQ(PointerMoves(5).size(), 2u);
}

TEST_F(Fly, TheWingModelsSwapEveryHundredthOfASecond) {
    platform::testing::WorldOptions wo;
    wo.frameDt = 0.0025; // four frames a hundredth
    Make(100, "", wo);
    GameObject& up = w->Object("DragonFly/WingsUp");
    GameObject& down = w->Object("DragonFly/WingsDown");
    std::vector<int> runs;
    bool last = up.activeSelf();
    runs.push_back(0);
    for (int f = 0; f < 200; ++f) {
        w->Step();
        EXPECT_NE(up.activeSelf(), down.activeSelf());
        if (up.activeSelf() != last) runs.push_back(0);
        ++runs.back();
        last = up.activeSelf();
    }
    ASSERT_GT(runs.size(), 40u);
    for (size_t i = 1; i + 1 < runs.size(); ++i)
        EXPECT_TRUE(runs[i] == 4 || runs[i] == 5) << i << ": " << runs[i];
    // At the game's frame time every wait ends in the next frame: a swap each frame.
    Make(100);
    GameObject& up30 = w->Object("DragonFly/WingsUp");
    bool was = up30.activeSelf();
    for (int f = 0; f < 20; ++f) {
        w->Step();
        EXPECT_NE(up30.activeSelf(), was) << f;
        was = up30.activeSelf();
    }
}

TEST_F(Fly, WhileHeldTheHolderRidesWithItAndOnReleaseItHoversThereThenWandersAroundIt) {
    Make(10);
    w->Step(3);
    EXPECT_FALSE(capsuleOn());
    Lift();
    w->StepSeconds(2);
    // Pulled up to the arc, with its capsule solid; the pointer sits on the holder, on the fly.
    EXPECT_TRUE(capsuleOn());
    EXPECT_NEAR(Vector3::Distance(flyT().position(), Vector3(12, 11, 0)), 0, 0.3);
    EXPECT_EQ(pointer().localPosition(), Vector3::zero());
    LiftTo(Vector3(6, 14, 0));
    w->StepSeconds(3);
    EXPECT_NEAR(Vector3::Distance(holder().position(), flyT().position()), 0, 0.5);
    EXPECT_NEAR(Vector3::Distance(flyT().position(), Vector3(6, 14, 0)), 0, 0.3);
    // Let go, it hovers where it was until the next 2 s step, then wanders around that spot.
    Release();
    EXPECT_FALSE(capsuleOn());
    const Vector3 letGo = flyT().position();
    std::vector<double> moves;
    Vector3 last = pointer().localPosition();
    for (int f = 0; f < 75 && moves.size() < 1; ++f) {
        w->Step();
        if (pointer().localPosition() != last)
            moves.push_back(w->time());
        else
            EXPECT_LT(Vector3::Distance(flyT().position(), letGo), 0.5) << f;
        last = pointer().localPosition();
    }
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(Vector3::Distance(holder().position(), letGo), 0, 0.5);
    w->StepSeconds(1.5);
    EXPECT_LT(Vector3::Distance(flyT().position(), holder().position()), 16);
    EXPECT_GT(Vector3::Distance(flyT().position(), letGo), 0.1);
}

TEST_F(Fly, CaughtItStaysWhereItIsAndMovesNoHolder) {
    Make(10, R"(, "caught": true)");
    const Vector3 start = flyT().position();
    w->StepSeconds(4.5);
    EXPECT_EQ(flyT().position(), start);
    Lift();
    w->StepSeconds(2);
    EXPECT_GT(flyT().position().y, 10); // the levitation's spring still moves it
    EXPECT_EQ(holder().position(), Vector3(10, 6, 0));
}

TEST_F(Fly, InTheBlackoutFlyPointerAndHolderGoBackToTheirStartAndTheWingsStopUntilTheHeroIsNear) {
    // Beyond 30 from the hero, but in the gun's line.
    Make(40);
    w->Step(3);
    Lift();
    w->StepSeconds(3);
    Release();
    w->StepSeconds(2.2);
    ASSERT_GT(Vector3::Distance(holder().position(), Vector3(40, 6, 0)), 5);
    life().dieFall = true;
    // In the first frame of the reset all three are back, the pointer too though it rides on the holder.
    for (int f = 0; f < 150 && !(holder().position() == fly().startPosPHolder); ++f)
        w->Step();
    ASSERT_TRUE(life().noOneCanSee);
    EXPECT_EQ(holder().position(), fly().startPosPHolder);
    EXPECT_EQ(pointer().position(), fly().startPosPointer);
    EXPECT_EQ(fly().flytoPos, fly().startPosPointer);
    EXPECT_EQ(fly().startPos, Vector3(40, 6, 0));
    for (int f = 0; f < 60 && life().noOneCanSee; ++f)
        w->Step();
    // Then it waits at the pointer's start with its wings still, until the hero comes within 30.
    GameObject& up = w->Object("DragonFly/WingsUp");
    auto swaps = [&](int frames) {
        int n = 0;
        bool was = up.activeSelf();
        for (int f = 0; f < frames; ++f) {
            w->Step();
            n += up.activeSelf() != was;
            was = up.activeSelf();
        }
        return n;
    };
    EXPECT_EQ(swaps(150), 0);
    EXPECT_NEAR(Vector3::Distance(flyT().position(), fly().startPosPointer), 0, 1e-3);
    MoveHero(15);
    EXPECT_GE(swaps(10), 9);
}

} // namespace
