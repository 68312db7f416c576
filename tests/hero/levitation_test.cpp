// The gun and the levitation on the hero's test level with the dog in the bag: a shot and what it hits, a
// levitation from the grab press to the drop along the lift point's path, a levitated box shot away that
// flies off and comes back once lost, the lift spring, the controller's operations and zones, and the
// mended faults of the lift arc and of aims without a direction.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hero/GrabPickups.h"
#include "hero/GunControl.h"
#include "hero/PickupScript.h"
#include "hero/levitateDropper.h"
#include "hero/levitateStopper.h"
#include "hero/lifeControl.h"
#include "mobile/MsgDispatcher.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/DogScene.h"

namespace {

constexpr float kFrame = 1.f / 30;
// The lift point's move per frame at full stick: 1280 x 720 screen, 2 s across, speed factor 0.02.
const float kStep = std::sqrt(1280.f * 1280.f + 720.f * 720.f) / 2 * 0.02f * kFrame;

herotest::SceneOptions InBag() {
    herotest::SceneOptions o;
    o.haveTuvo = true;
    o.grabbed = true;
    return o;
}

std::string Num(float v) {
    return platform::Json(v).dump();
}

// A liftable box resting on the ground (kept in the play plane), with extra PickupScript keys.
std::string Box(const std::string& name, float x, float y = 0.5f, const std::string& pickup = "",
                const std::string& body = R"("mass": 1)", const std::string& collider = "") {
    return R"({"name": ")" + name + R"(", "tag": "Pickup", "position": [)" + Num(x) + ", " + Num(y) +
           R"(, 0], "components": [
        {"type": "Rigidbody", "constraints": 8, )" +
           body + R"(}, {"type": "BoxCollider")" + collider + R"(},
        {"type": "MeshRenderer", "shape": "cube"}, {"type": "PickupScript")" +
           pickup + "}]}";
}

struct Gun : dogtest::Dog {
    explicit Gun(const std::string& extra = "") : Dog(InBag(), extra) {}
    GrabPickups& grab() { return world.Get<GrabPickups>("grabBox"); }
    GunControl& gun() { return world.Get<GunControl>("SHOOT"); }
    Transform& lift() { return world.Object("liftPos").transform(); }
    PickupScript& pickup(const std::string& name = "Box") { return world.Get<PickupScript>(name); }
    platform::Rigidbody& body(const std::string& name = "Box") {
        return world.Get<platform::Rigidbody>(name);
    }
    Vector3 ball() { return At("ShootProjectile"); }
    Vector3 arcCenter() { return At("Player/LiftCenter"); }
    bool Lift() { return world.Get<platform::Animator>("Player").GetBool("Lift"); }
    GameObject* bullet() { return GameObject::Find("bullet(Clone)"); }
    int Starts(const std::string& path) const {
        int n = 0;
        for (const auto& e : world.Events("audio.start"))
            if (e.data["path"] == path) ++n;
        return n;
    }
    // Puts the aim on a spot and presses grab, as the aiming stick's release does.
    void GrabAt(const Vector3& aim) {
        lift().SetPosition(aim);
        world.Step();
        grab().pressGrab();
        world.Step();
    }
    // Lifts the box and lets it settle on the spring.
    void Levitate(const std::string& name = "Box") {
        GrabAt(At(name));
        ASSERT_TRUE(grab().grabbing);
        world.StepSeconds(1);
        ASSERT_TRUE(pickup(name).pickedup);
    }
};

TEST(GunShot, AGrabPressWithNothingToLiftFiresOneBulletAtTheLiftPointAndTheGunIsReadyAgainAfter07s) {
    Gun g;
    g.lift().SetPosition(Vector3(10, 2, 0));
    g.world.Step();
    const Vector3 muzzle = g.At("Player/ShootTrail");
    g.grab().pressGrab();
    g.world.Step();
    // The controller turns the press into the gun's command; the gun fires in its next frame.
    EXPECT_FALSE(g.grab().grabPressed);
    EXPECT_FALSE(g.grab().grabbing);
    while (!g.bullet())
        g.world.Step();
    const double t0 = g.world.time();
    EXPECT_FALSE(g.gun().triggerPressed);
    EXPECT_EQ(g.OneShots("event:/Corvel/Corvel_Gun"), 1);
    // The velocity change is taken in the next physics step.
    const Vector3 aim = (Vector3(10, 2, 0) - muzzle).normalized();
    GameObject* first = g.bullet();
    g.world.Step();
    ASSERT_EQ(g.bullet(), first);
    const Vector3 v = first->Need<platform::Rigidbody>().velocity();
    EXPECT_NEAR(v.magnitude(), 350, 0.5f);
    EXPECT_NEAR(Vector3::Dot(v.normalized(), aim), 1, 1e-4f);
    EXPECT_TRUE(g.bullet()->CompareTag("Gun"));

    // A second press within 0.7 s waits; more presses add nothing.
    auto& shot = g.world.Get<platform::Animator>("Player");
    double shootOff = -1, bulletGone = -1, ready = -1, second = -1;
    int pressesAfter = 0;
    while (g.world.time() < t0 + 1.2) {
        const double t = g.world.time() - t0;
        if (pressesAfter < 3 && t > 0.3 + 0.1 * pressesAfter) {
            g.grab().pressGrab();
            ++pressesAfter;
        }
        g.world.Step();
        const double now = g.world.time() - t0;
        if (shootOff < 0 && !shot.GetBool("Shoot")) shootOff = now;
        if (bulletGone < 0 && !g.bullet()) bulletGone = now;
        if (ready < 0 && g.gun().canshoot) ready = now;
        if (second < 0 && g.OneShots("event:/Corvel/Corvel_Gun") == 2) second = now;
    }
    EXPECT_NEAR(shootOff, 0.1, kFrame + 1e-3);
    EXPECT_NEAR(bulletGone, 0.25, kFrame + 1e-3);
    // The pending press fires as soon as the gun is ready again, 0.7 s after the first shot.
    EXPECT_NEAR(second, 0.7, 2 * kFrame + 1e-3);
    EXPECT_LT(ready, second + 1e-6);
    EXPECT_EQ(g.OneShots("event:/Corvel/Corvel_Gun"), 2);
    EXPECT_TRUE(g.world.Logs(platform::LogLevel::Error).empty());
}

// A target box with a wide hit zone: the bullet's steps of 7 units land inside the zone, while the target
// ray, passing over the box, finds nothing to lift.
std::string Target(float x) {
    return R"({"name": "Target", "tag": "Pickup", "position": [)" + Num(x) + R"(, 0.5, 0], "components": [
        {"type": "Rigidbody", "mass": 1, "constraints": 8}, {"type": "BoxCollider"},
        {"type": "MeshRenderer", "shape": "cube"}, {"type": "PickupScript"}],
     "children": [{"name": "HitZone", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [8, 4, 4]}]}]})";
}

TEST(GunShot, TheBulletKnocksAFreeBoxAwayAlongTheAimAt40) {
    Gun g(Target(14));
    g.lift().SetPosition(Vector3(14, 2.3f, 0));
    g.world.Step();
    const Vector3 aim = (g.lift().position() - g.At("Player")).normalized();
    g.grab().pressGrab();
    float fastest = 0;
    Vector3 fastestDirection;
    for (int f = 0; f < 15; ++f) {
        g.world.Step();
        const Vector3 v = g.body("Target").velocity();
        if (v.magnitude() > fastest) {
            fastest = v.magnitude();
            fastestDirection = v.normalized();
        }
    }
    EXPECT_FALSE(g.grab().grabbing);
    EXPECT_EQ(g.OneShots("event:/Corvel/Corvel_Gun"), 1);
    EXPECT_NEAR(fastest, 40, 1.5f);
    EXPECT_NEAR(Vector3::Dot(fastestDirection, aim), 1, 0.01f);
    EXPECT_GT(g.At("Target").x, 18);
}

TEST(Levitation, FromTheGrabPressToTheDropAlongTheLiftPointsPath) {
    // With the hub, the box marker and the effects that the controller shows and sounds.
    Gun g(Box("Box", 8) + R"(, {"name": "MsgDispatcher", "components": [{"type": "MsgDispatcher"}]},
        {"name": "HighlightPickup", "position": [0, -900, 0]},
        {"name": "pickupLevitating", "components": [{"type": "AudioSource", "clip": "lift"}]},
        {"name": "Effect", "active": false}, {"name": "DogSparks", "active": false})");
    g.grab().switcheffect = &g.world.Object("Effect");
    g.grab().tuvoelectricity = &g.world.Object("DogSparks");
    std::vector<GameObject*> told;
    g.world.Get<Zorvik::MsgDispatcher>("MsgDispatcher")
        .SetItem(Zorvik::Messages::LevitatedObject, [&](GameObject* a, GameObject* b) {
            told.push_back(a);
            EXPECT_EQ(b, nullptr);
        });
    // At the start the box, far from the parked energy ball, has let go once.
    EXPECT_FALSE(g.pickup().canstartletgo);
    EXPECT_TRUE(g.pickup().canAddJoint);
    EXPECT_EQ(g.world.Object("Box").layer, platform::Physics::NameToLayer("Pickups"));

    // The aiming stick moves the lift point freely: down along its own down axis, left along its back.
    const Vector3 start = g.lift().position();
    g.touch.HoldAxis("RA_Vertical", 1);
    g.world.Step(3);
    g.touch.HoldAxis("RA_Vertical", 0).HoldAxis("RA_Horizontal", -1);
    g.world.Step(4);
    g.touch.HoldAxis("RA_Horizontal", 0);
    g.world.Step();
    EXPECT_NEAR(g.lift().position().x, start.x - 4 * kStep, 1e-3f);
    EXPECT_NEAR(g.lift().position().y, start.y - 3 * kStep, 1e-3f);

    // Released over the box: the grab press.
    g.grab().pressGrab();
    g.world.Step();
    EXPECT_TRUE(g.grab().shootEnergy && g.grab().isRaycastLifting && g.grab().grabbing && g.grab().canshoot);
    EXPECT_EQ(g.grab().pickupObj.get(), &g.world.Object("Box"));
    EXPECT_EQ(g.grab().getTargetName(), "Box");
    // The marker moved onto the box for the press, the switch effect shows and the lift sound plays.
    EXPECT_EQ(g.At("HighlightPickup"), g.At("Box"));
    EXPECT_TRUE(g.world.Object("Effect").activeSelf());
    EXPECT_GE(g.ClipPlays("pickupLevitating", "lift"), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], &g.world.Object("Box"));
    // The lift point jumps onto the arc, 12 to its side and 9 up (12² + 9² = 15²).
    EXPECT_EQ(g.lift().position(), g.arcCenter() + Vector3(12, 9, 0));
    g.world.Step();
    EXPECT_TRUE(g.Lift());
    EXPECT_LT(Vector3::Distance(g.ball(), g.At("Box")), 0.5f);
    EXPECT_EQ(g.At("HighlightPickup"), Vector3(0, -900, 0)); // back at rest while levitating
    EXPECT_TRUE(g.world.Object("DogSparks").activeSelf());
    EXPECT_EQ(g.OneShots("event:/Corvel/Corvel_Electricity_Box_Attraction"), 1);
    EXPECT_EQ(g.Starts("event:/Corvel/Corvel_Electricity_Power_Start"), 1);
    EXPECT_EQ(g.Starts("event:/Corvel/Corvel_Electricity_Target"), 1);
    g.world.Step(2);

    // The box hangs on the lift point's spring, weightless, and the target ray passes through it.
    PickupScript& box = g.pickup();
    EXPECT_TRUE(box.pickedup);
    EXPECT_EQ(g.world.Object("Box").layer, 2);
    const auto* spring = g.world.Object("Box").GetComponent<platform::SpringJoint>();
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->connectedBody.get(), &g.world.Get<platform::Rigidbody>("liftPos"));
    EXPECT_FLOAT_EQ(spring->spring, 500);
    EXPECT_FLOAT_EQ(spring->damper, 8);
    EXPECT_FALSE(g.body().useGravity);
    EXPECT_FLOAT_EQ(g.body().drag, 5);
    g.world.StepSeconds(1);
    EXPECT_LT(Vector3::Distance(g.At("Box"), g.lift().position()), 0.05f);
    EXPECT_TRUE(g.body().freezeRotation()); // turned upright at the lift point

    // The stick now moves the lift point along the arc, slowing toward the side, and no further than 14
    // units out; the box follows.
    std::vector<Vector3> path;
    g.touch.HoldAxis("RA_Horizontal", -1);
    for (int f = 0; f < 600; ++f) {
        g.world.Step();
        path.push_back(g.lift().position());
    }
    const Vector3 c = g.arcCenter();
    for (size_t i = 0; i < path.size(); ++i) {
        ASSERT_NEAR(Vector3::Distance(path[i], c), 15, 1e-3f) << i;
        ASSERT_GE(path[i].y, c.y) << i;
        // Each move is a tenth of the free one, times 2 cos(side offset / 15 x a quarter turn) + 0.01.
        const float dx = (i > 0 ? path[i - 1].x : c.x + 12) - c.x;
        if (dx > -14) {
            const float slow = 2 * std::cos(std::fabs(dx) * 1.5707964f / 15) + 0.01f;
            ASSERT_NEAR(path[i].x - c.x, dx - kStep * 0.1f * slow, 1e-4f) << i;
        }
    }
    EXPECT_LT(path.back().x - c.x, -14);
    EXPECT_GT(path.back().x - c.x, -14.1f);
    EXPECT_EQ(path[path.size() - 2], path.back()); // outward input at the side is ignored
    g.touch.HoldAxis("RA_Horizontal", 1);
    g.world.Step();
    EXPECT_GT(g.lift().position().x, path.back().x); // back toward the middle it moves again
    g.touch.HoldAxis("RA_Horizontal", 0);
    g.world.StepSeconds(1);
    EXPECT_LT(Vector3::Distance(g.At("Box"), g.lift().position()), 0.05f);

    // The dog button drops it: the energy ball goes home and the box lets go and falls.
    g.Tap("Tuvodrop");
    EXPECT_FALSE(g.grab().shootEnergy || g.grab().isRaycastLifting || g.grab().grabbing || g.grab().canshoot);
    EXPECT_EQ(g.grab().pickupObj.get(), nullptr);
    g.world.Step(3);
    EXPECT_EQ(g.ball(), Vector3(0, -1000, 0));
    EXPECT_FALSE(g.Lift());
    EXPECT_FALSE(g.world.Object("Effect").activeSelf());
    EXPECT_FALSE(g.world.Object("DogSparks").activeSelf());
    EXPECT_FALSE(box.pickedup);
    EXPECT_EQ(g.world.Object("Box").GetComponent<platform::SpringJoint>(), nullptr);
    EXPECT_TRUE(g.body().useGravity);
    EXPECT_EQ(g.world.Object("Box").layer, platform::Physics::NameToLayer("Pickups"));
    EXPECT_EQ(g.OneShots("event:/Corvel/Corvel_Electricity_Power_End"), 1);
    g.world.StepSeconds(3);
    EXPECT_NEAR(g.At("Box").y, 0.5f, 0.05f);
    EXPECT_TRUE(g.world.Logs(platform::LogLevel::Error).empty());
}

TEST(Levitation, AShotLevitatedBoxFliesOffAlongTheAimAndComesBackOnceLost) {
    Gun g(Box("Box", 8));
    g.Levitate();
    const Vector3 aim = (g.lift().position() - g.At("Player")).normalized();
    g.touch.Press("Trigger");
    g.world.Step();
    g.touch.Release("Trigger");
    const double t0 = g.world.time();
    float fastest = 0;
    Vector3 direction;
    double liftPhaseEnds = -1, back = -1;
    bool rehung = false;
    while (g.world.time() < t0 + 5) {
        g.world.Step();
        const Vector3 v = g.body().velocity();
        if (v.magnitude() > fastest) {
            fastest = v.magnitude();
            direction = v.normalized();
        }
        if (liftPhaseEnds < 0 && !g.grab().isRaycastLifting) liftPhaseEnds = g.world.time() - t0;
        if (back < 0 && g.At("Box") == Vector3(8, 0.5f, 0)) back = g.world.time() - t0;
        rehung = rehung || g.pickup().pickedup || g.world.Object("Box").GetComponent<platform::SpringJoint>();
    }
    EXPECT_NEAR(fastest, 40, 1);
    EXPECT_NEAR(Vector3::Dot(direction, aim), 1, 0.01f);
    EXPECT_FALSE(rehung);
    // The lift phase ends 0.25 s after the press; the grab and the energy ball stay on.
    EXPECT_NEAR(liftPhaseEnds, 0.25, kFrame + 1e-3);
    EXPECT_TRUE(g.grab().shootEnergy && g.grab().grabbing);
    // More than 100 from its start it is put back there, at rest.
    EXPECT_GT(back, 100.0 / 40);
    EXPECT_NEAR(g.At("Box").x, 8, 0.05f);
    EXPECT_LT(g.body().velocity().magnitude(), 0.5f);
    // The trigger during a lift fires no bullet.
    EXPECT_EQ(g.OneShots("event:/Corvel/Corvel_Gun"), 0);

    // Once the levitation ends the box can be lifted again.
    g.Tap("Tuvodrop");
    g.world.Step(2);
    EXPECT_TRUE(g.pickup().canAddJoint);
    g.Levitate();
    EXPECT_LT(Vector3::Distance(g.At("Box"), g.lift().position()), 0.05f);
}

TEST(Levitation, TheSpringHoldsEveryMassStablyAndTheLiftedBodyNeverCollidesWithTheLiftPoint) {
    for (float mass : {0.05f, 1.f, 20.f}) {
        SCOPED_TRACE(mass);
        // The lift point has a solid collider of its own here.
        Gun g(Box("Box", 8, 0.5f, "", R"("mass": )" + Num(mass)));
        g.world.Object("liftPos").AddComponent<platform::SphereCollider>()->radius = 1;
        g.Levitate();
        // Jerked along the arc and back, the box follows without gaining energy.
        float worst = 0;
        for (float h : {-1.f, 1.f, -1.f, 0.f}) {
            g.touch.HoldAxis("RA_Horizontal", h);
            for (int f = 0; f < 20; ++f) {
                g.world.Step();
                const float d = Vector3::Distance(g.At("Box"), g.lift().position());
                ASSERT_TRUE(std::isfinite(d));
                worst = std::max(worst, d);
            }
        }
        EXPECT_LT(worst, 3);
        g.world.StepSeconds(2);
        // Inside the lift point's sphere, held there: the pair does not collide.
        EXPECT_LT(Vector3::Distance(g.At("Box"), g.lift().position()), 0.05f);
        EXPECT_LT(g.body().velocity().magnitude(), 0.05f);
    }
}

TEST(LiftArc, AMoveFarPastTheSideKeepsTheLiftPointOnTheCircle) {
    for (float speed : {1.f, 10.f, 200.f}) {
        for (float h : {1.f, -1.f}) {
            SCOPED_TRACE(std::to_string(speed) + " " + std::to_string(h));
            Gun g(Box("Box", 8));
            g.Levitate();
            g.grab().speedAdjustment = speed;
            g.touch.HoldAxis("RA_Horizontal", h);
            for (int f = 0; f < 10; ++f) {
                g.world.Step();
                const Vector3 p = g.lift().position();
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << f;
                ASSERT_LE(std::fabs(p.x - g.arcCenter().x), 15.0001f) << f;
                ASSERT_NEAR(Vector3::Distance(p, g.arcCenter()), 15, 1e-3f) << f;
                ASSERT_TRUE(std::isfinite(g.At("Box").y)) << f;
            }
        }
    }
}

TEST(FreeAim, TheLiftPointStaysWithin15OfTheCentrePlusOneFramesMoveAndSpeedZeroHoldsIt) {
    Gun g;
    g.touch.HoldAxis("RA_Horizontal", 1).HoldAxis("RA_Vertical", -1);
    for (int f = 0; f < 120; ++f) {
        g.world.Step();
        ASSERT_LE(Vector3::Distance(g.lift().position(), g.At("Player/AimCenter")), 15 + kStep * 1.5f) << f;
    }
    EXPECT_GT(Vector3::Distance(g.lift().position(), g.At("Player/AimCenter")), 14.9f);
    g.grab().speedAdjustment = 0;
    g.world.Step(); // back onto the circle
    const Vector3 held = g.lift().position();
    EXPECT_NEAR(Vector3::Distance(held, g.At("Player/AimCenter")), 15, 1e-3f);
    g.world.Step(10);
    EXPECT_EQ(g.lift().position(), held);
}

TEST(ZeroDirections, NeitherAnAimOnTheWeaponNorAMuzzleOnItsAimPointNorAShotAtTheHeroGivesNaN) {
    {
        SCOPED_TRACE("the target ray: the lift point on the weapon");
        Gun g(Box("Box", 8));
        g.lift().SetPosition(g.At("Player/Weapon"));
        g.world.Step();
        g.lift().SetPosition(g.At("Player/Weapon"));
        g.grab().pressGrab();
        g.world.Step(3);
        EXPECT_FALSE(g.grab().grabbing); // nothing is hit: the gun fires instead
        EXPECT_EQ(g.OneShots("event:/Corvel/Corvel_Gun"), 1);
    }
    {
        SCOPED_TRACE("the bullet: the aim point on the muzzle");
        Gun g;
        g.world.Object("Player/ShootTrail/Cube").transform().SetLocalPosition(Vector3::zero());
        g.grab().pressGrab();
        g.world.Step(2);
        ASSERT_NE(g.bullet(), nullptr);
        const Vector3 v = g.bullet()->Need<platform::Rigidbody>().velocity();
        EXPECT_EQ(v, Vector3::zero());
        EXPECT_TRUE(std::isfinite(g.bullet()->transform().position().x));
    }
    {
        SCOPED_TRACE("a shot away with the lift point on the hero");
        Gun g(Box("Box", 8));
        g.Levitate();
        g.grab().isRaycastLifting = false; // free aim, so the lift point may sit on the hero
        g.grab().speedAdjustment = 0;
        g.world.Step();
        g.lift().SetPosition(g.At("Player"));
        g.touch.Press("Trigger");
        g.world.Step();
        g.lift().SetPosition(g.At("Player"));
        g.touch.Release("Trigger");
        g.world.Step(3);
        const Vector3 v = g.body().velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_TRUE(std::isfinite(g.At("Box").x));
    }
}

TEST(GrabOperations, AForcedStopWithTheStickHeldIsMarkedAndTheNextReleaseOnlyClearsTheMark) {
    for (bool held : {true, false}) {
        SCOPED_TRACE(held);
        Gun g(Box("Box", 8));
        g.Levitate();
        if (held) g.touch.HoldAxis("RA_Vertical", 0.5f);
        g.world.Step();
        g.grab().turnOffGrab(true);
        EXPECT_EQ(g.grab().getForced(), held);
        EXPECT_FALSE(g.grab().getGrabbing());
        g.grab().resetForced();
        EXPECT_FALSE(g.grab().getForced());
    }
}

TEST(GrabOperations, CuttingTheEnergyDropsTheObjectButTheGrabStaysOnUntilTurnedOff) {
    for (bool dropper : {false, true}) {
        SCOPED_TRACE(dropper ? "a dropper zone" : "setShootEnergy(false)");
        Gun g(Box("Box", 8) + R"(, {"name": "Dropper", "position": [0, 30, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "levitateDropper"}]},
            {"name": "Probe", "tag": "raycastDetector", "position": [0, 60, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "isTrigger": true}]})");
        g.Levitate();
        if (dropper)
            g.world.Object("Probe").transform().SetPosition(Vector3(0, 30, 0));
        else
            g.grab().setShootEnergy(false);
        g.world.Step(4);
        EXPECT_FALSE(g.pickup().pickedup);
        EXPECT_TRUE(g.grab().getGrabbing());
        EXPECT_EQ(g.ball(), Vector3(0, -1000, 0));
        if (dropper) {
            EXPECT_FALSE(g.grab().isRaycastLifting);
            EXPECT_TRUE(g.world.Get<levitateDropper>("Dropper").entered);
        }
    }
}

TEST(GrabOperations, WithoutTheDogInTheBagAPressFiresAndNothingLevitates) {
    Gun g(Box("Box", 8));
    g.bag().grabbed = false;
    g.GrabAt(g.At("Box"));
    g.world.Step(2);
    EXPECT_FALSE(g.grab().grabbing);
    EXPECT_FALSE(g.pickup().pickedup);
    EXPECT_EQ(g.OneShots("event:/Corvel/Corvel_Gun"), 1);
}

TEST(GrabOperations, TheRespawnBlackoutTurnsTheGrabOff) {
    Gun g(Box("Box", 8));
    g.Levitate();
    g.world.Get<platform::ScreenTexture>("BlackOut").color.a = 1;
    g.world.Step();
    ASSERT_TRUE(g.world.Get<lifeControl>("Player").noOneCanSee);
    EXPECT_FALSE(g.grab().grabbing || g.grab().shootEnergy);
}

TEST(GrabOperations, SwitchButtonsSwapsTheButtonGroupsWithTheGrab) {
    Gun g(Box("Box", 8) + R"(, {"name": "Tuvo"}, {"name": "Zap"}, {"name": "Grab", "active": false},
        {"name": "Trigger", "active": false})");
    GrabPickups& grab = g.grab();
    grab.TuvoBtn = &g.world.Object("Tuvo");
    grab.ZapBtn = &g.world.Object("Zap");
    grab.GrabBtn = &g.world.Object("Grab");
    grab.TriggerBtn = &g.world.Object("Trigger");
    auto shown = [&] {
        std::string s;
        for (const char* n : {"Tuvo", "Zap", "Grab", "Trigger"})
            s += g.world.Object(n).activeSelf() ? "1" : "0";
        return s;
    };
    grab.switchButtons();
    EXPECT_EQ(shown(), "1100");
    g.Levitate();
    grab.switchButtons();
    EXPECT_EQ(shown(), "0011");
    grab.switchButtons();
    EXPECT_EQ(shown(), "0011");
    grab.turnOffGrab(false);
    grab.grabPressed = true;
    grab.switchButtons();
    EXPECT_EQ(shown(), "1100");
    EXPECT_FALSE(grab.grabPressed);
}

TEST(ZapSound, APressPlaysItOnceAndInsideTheBoundsNotAtAll) {
    Gun g;
    g.touch.Press("Zap");
    g.world.Step(5);
    g.touch.Release("Zap");
    g.world.Step();
    g.touch.Press("Zap");
    g.world.Step();
    EXPECT_EQ(g.OneShots("event:/Environment/ENV_Electricity_On"), 2);
    g.touch.Release("Zap");
    g.world.Step();
    g.world.Get<levitateStopper>("LevitateBounds").canlevitate = false;
    g.touch.Press("Zap");
    g.world.Step();
    EXPECT_EQ(g.OneShots("event:/Environment/ENV_Electricity_On"), 2);
}

} // namespace
