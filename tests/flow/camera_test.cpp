// The game camera: its ease, the blackout snap, boss framing, camera zones of each kind with their
// condition, and the shakes, through the real frame loop and physics triggers.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/SmoothCameraFollow.h"
#include "hero/lifeControl.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/World.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HeroScene.h"
#include "world/pressurePlateEngine.h"

using platform::testing::World;
using platform::testing::WorldOptions;

namespace {

// Compares axis by axis, so `tol` bounds each component and not the length of the difference;
// `what` tells apart several calls within one test.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct Cam {
    explicit Cam(const std::string& extraObjects = "", WorldOptions wo = {})
        : world(WithObjects(herotest::HeroScene(), extraObjects), wo) {}
    // Splices `extra` in before the last ']' of the text, so the scene's object list must be the
    // last array to close. `extra` is one or more objects separated by commas, without a leading
    // comma. With nothing to add the scene is returned as it is, since the added ", " would leave
    // a dangling comma.
    static std::string WithObjects(std::string scene, const std::string& extra) {
        if (extra.empty()) return scene;
        const size_t end = scene.rfind(']');
        return scene.substr(0, end) + ", " + extra + scene.substr(end);
    }
    World world;
    SmoothCameraFollow& follow() { return world.Get<SmoothCameraFollow>("mainCamera"); }
    Transform& cam() { return world.Object("mainCamera").transform(); }
    Vector3 target() { return world.Object("camPos").transform().position(); }
};

TEST(GameCamera, StartsOnItsTargetInThePlayPlaneWithTheDefaultOffsetAndRate) {
    Cam c;
    EXPECT_NEAR(c.follow().damping, 0.1f, 1e-6);
    ExpectNear(c.follow().followdistance, Vector3(0, -5, 280), 1e-6);
    c.world.Step();
    EXPECT_NEAR(c.cam().position().x, c.target().x, 1e-3);
    EXPECT_GT(c.cam().position().z, -278); // kept its own depth, eased a little toward -280
}

TEST(GameCamera, EasesTowardTheTargetMinusTheOffsetByDampingTimesFrameTime) {
    struct Case {
        double dt;
        float damping;
        float factor;
    };
    // The factor is damping times frame time, at most 1: 15 / 30 gives 0.5, while 15 * 0.1 = 1.5
    // counts as 1, so the camera arrives without overshooting. Damping 0 leaves it where it was.
    for (const Case k : {Case{1.0 / 30, 0.1f, 0.1f / 30}, Case{1.0 / 30, 15, 0.5f}, Case{0.1, 15, 1},
                         Case{1.0 / 30, 0, 0}}) {
        WorldOptions wo;
        wo.frameDt = k.dt;
        Cam c("", wo);
        c.world.Step(3);
        const Vector3 from(10, 20, -300);
        c.cam().SetPosition(from);
        c.follow().damping = k.damping;
        c.world.Step();
        // The offset is subtracted, so (0, -5, 280) puts the camera 5 above the target and 280
        // toward negative z.
        const Vector3 wanted = c.target() - Vector3(0, -5, 280);
        ExpectNear(c.follow().wantedPosition, wanted, 1e-4);
        ExpectNear(c.cam().position(), Vector3::Lerp(from, wanted, k.factor), 1e-3,
                   "damping " + std::to_string(k.damping));
    }
}

TEST(GameCamera, InTheBlackoutItJumpsToTheTargetsXAndYKeepingItsDepthWhateverTheDamping) {
    Cam c;
    c.world.Step(3);
    c.cam().SetPosition(Vector3(10, 20, -300));
    // With no damping the ease cannot move the camera, so any later movement must come from the
    // snap.
    c.follow().damping = 0;
    c.world.Step(2);
    ExpectNear(c.cam().position(), Vector3(10, 20, -300), 1e-5, "held still");
    c.world.Get<platform::ScreenTexture>("BlackOut").color.a = 1;
    c.world.Step();
    // The snap depends on this flag, which the same step has to derive from the opaque BlackOut
    // texture; if it is not set, the position check below would mean nothing.
    ASSERT_TRUE(c.world.Get<lifeControl>("Player").noOneCanSee);
    ExpectNear(c.cam().position(), Vector3(c.target().x, c.target().y, -300), 1e-4, "snapped");
}

TEST(GameCamera, BossFramingPullsTowardTheArenaCentreAndBacksOffWithTheDistance) {
    Cam c(R"({"name": "Arena", "position": [100, 0, 0]})");
    c.world.Step();
    c.world.Write("mainCamera.SmoothCameraFollow.centerBtn", "Arena");
    c.follow().isBoss = true;
    c.follow().damping = 3; // a zone's value lasts one frame at most
    c.world.Step();
    const Vector3 t = c.target();
    const float d = Vector3::Distance(Vector3(100, 0, 0), t);
    EXPECT_NEAR(c.follow().damping, 0.5f, 1e-6);
    // For a target at x = 20 with y = z = 0, d is 80 and the offset (-76, -20, 480). Subtracting
    // it puts the camera at x = 96, close to the arena centre at 100, and farther back the greater
    // the distance.
    ExpectNear(c.follow().followdistance, Vector3((100 - t.x) * -0.95f, -20, d * 1.5f + 360), 1e-3);
}

TEST(GameCamera, ASceneThatStartsInBossFramingKeepsItsOwnOffset) {
    std::string scene = herotest::HeroScene();
    const std::string from = R"({"type": "SmoothCameraFollow"})";
    // The component's text must occur in the scene exactly as in `from`; otherwise find gives npos
    // and replace throws.
    scene.replace(
        scene.find(from), from.size(),
        R"({"type": "SmoothCameraFollow", "isBoss": true, "followdistance": [1, 2, 3], "damping": 9})");
    // No frame is stepped before the checks, because a step in boss framing computes a new offset
    // over the one from the scene.
    World w(scene);
    const auto& f = w.Get<SmoothCameraFollow>("mainCamera");
    ExpectNear(f.followdistance, Vector3(1, 2, 3), 1e-6);
    EXPECT_NEAR(f.damping, 0.1f, 1e-6); // the rate is always set at creation
}

// The camera probe (tag "PlayerCamera") is a kinematic trigger moved by hand; the zone sits at x = 50.
std::string Zone(const std::string& flags, const std::string& extra = "") {
    // `flags` goes inside the cameraManipulator object and `extra` after it in the zone's
    // component list, so each needs a leading comma. The box spans x 45 to 55; the probe waits at
    // -50, well outside.
    return R"({"name": "CamProbe", "tag": "PlayerCamera", "position": [-50, 5, 0], "components": [
                {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]},
              {"name": "Zone", "position": [50, 5, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]},
                {"type": "cameraManipulator", "camerafollowdistance": [0, -2, 100], "cameradamping": 3)" +
           flags + "}" + extra + "]}";
}

struct ZoneTest : ::testing::Test {
    static void Enter(Cam& c) {
        c.world.Object("CamProbe").transform().SetPosition(Vector3(50, 5, 0));
        c.world.Step();
    }
    static void Leave(Cam& c) {
        c.world.Object("CamProbe").transform().SetPosition(Vector3(-50, 5, 0));
        c.world.Step();
    }
    // The expected numbers repeat those written into the zone's JSON above, so the two must change
    // together.
    static void ExpectZoneValues(Cam& c, const std::string& what) {
        EXPECT_NEAR(c.follow().damping, 3, 1e-6) << what;
        ExpectNear(c.follow().followdistance, Vector3(0, -2, 100), 1e-6, what);
    }
};

TEST_F(ZoneTest, APlainZoneAppliesOnEntryAndAgainInEveryStepWhileTheProbeStays) {
    Cam c(Zone(""));
    c.world.Step(2);
    EXPECT_NEAR(c.follow().damping, 0.1f, 1e-6);
    Enter(c);
    ExpectZoneValues(c, "entry");
    // 7 is neither the default rate (0.1) nor the zone's (3), so the value after the next step
    // shows whether the zone wrote again.
    c.follow().damping = 7;
    c.world.Step();
    ExpectZoneValues(c, "stay");
    Leave(c);
    c.follow().damping = 7;
    c.world.Step(3);
    EXPECT_EQ(c.follow().damping, 7); // leaving writes nothing
}

TEST_F(ZoneTest, AnEntryOnlyZoneAppliesOnlyOnEntry) {
    Cam c(Zone(R"(, "xCam": true)"));
    c.world.Step(2);
    Enter(c);
    ExpectZoneValues(c, "entry");
    c.follow().damping = 7;
    c.world.Step(3);
    EXPECT_EQ(c.follow().damping, 7);
}

TEST_F(ZoneTest, ABossExitZoneAppliesOnEntryAndEndsTheBossFraming) {
    // The arena is a further scene object, not a component of the zone, so it is appended after
    // the zone's text with its own comma.
    Cam c(Zone(R"(, "bossCam": true)") + R"(, {"name": "Arena", "position": [100, 0, 0]})");
    c.world.Step();
    c.world.Write("mainCamera.SmoothCameraFollow.centerBtn", "Arena");
    c.follow().isBoss = true;
    c.world.Step(2);
    // Confirms that the framing is writing its own rate before the entry. The zone's 3 can hold
    // afterwards only because the entry also clears isBoss.
    EXPECT_NEAR(c.follow().damping, 0.5f, 1e-6);
    Enter(c);
    EXPECT_FALSE(c.follow().isBoss);
    ExpectZoneValues(c, "boss exit");
    c.follow().damping = 7;
    c.world.Step(2);
    EXPECT_EQ(c.follow().damping, 7); // entry only
}

TEST_F(ZoneTest, AZoneWhosePlateIsOffHasItsTriggerDisabledAndWritesNothing) {
    // The condition sits on the zone itself and names the plate, a separate object that starts
    // switched off.
    Cam c(Zone("", R"(, {"type": "camControlCondition", "mySwitch": "Plate"})") +
          R"(, {"name": "Plate", "components": [{"type": "pressurePlateEngine"}]})");
    c.world.Step(2);
    Enter(c);
    c.world.Step(2);
    EXPECT_FALSE(c.world.Get<platform::BoxCollider>("Zone").enabled());
    EXPECT_NEAR(c.follow().damping, 0.1f, 1e-6);
    // The probe is already inside the box and does not move again, so the zone must take effect
    // from its trigger being enabled around the probe.
    c.world.Get<pressurePlateEngine>("Plate").ison = true;
    c.world.Step(2);
    EXPECT_TRUE(c.world.Get<platform::BoxCollider>("Zone").enabled());
    ExpectZoneValues(c, "plate on");
}

TEST(CameraShake, JittersTheCameraEveryFrameWithinItsRangesWhileEnabled) {
    struct Case {
        const char* type;
        Vector3 range;
    };
    // Each range is the most the camera may move along x, y and z from one frame to the next.
    for (const Case k : {Case{"cameraShake", Vector3(0.4f, 0.4f, 0.7f)},
                         Case{"cameraShakeMinor", Vector3(0.051f, 0.051f, 0.02f)}}) {
        // The camera has no follow component here, so the shaker alone moves it.
        World w(std::string(R"({"objects": [{"name": "mainCamera", "position": [0, 0, -10]},
                     {"name": "Shaker", "components": [{"type": ")") +
                k.type + R"("}]}]})");
        Vector3 biggest;
        Vector3 last = w.Object("mainCamera").transform().position();
        for (int i = 0; i < 60; ++i) {
            w.Step();
            const Vector3 p = w.Object("mainCamera").transform().position();
            // Measured from the previous frame and not from the starting point, so the limit holds
            // for each step, however far the camera has wandered by then.
            const Vector3 d = p - last;
            last = p;
            for (int a = 0; a < 3; ++a) {
                EXPECT_LE(std::fabs(d[a]), k.range[a] + 1e-5) << k.type;
                biggest[a] = std::max(biggest[a], std::fabs(d[a]));
            }
        }
        // The lower limit shows that every axis really shakes: with a range of 0.4, at least one
        // of the 60 moves must exceed 0.24.
        for (int a = 0; a < 3; ++a)
            EXPECT_GT(biggest[a], k.range[a] * 0.6f) << k.type << " axis " << a;
        // Once switched off, the camera stays where the last shake left it; it does not return to
        // (0, 0, -10).
        w.Object("Shaker").SetActive(false);
        w.Step(3);
        ExpectNear(w.Object("mainCamera").transform().position(), last, 1e-6, "switched off");
    }
}

} // namespace
