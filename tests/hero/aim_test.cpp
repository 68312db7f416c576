// The hero's late pass on a small bone fixture: the shot clock, the right arm and upper body aimed for
// the first 0.35 s of a shot, the left arm while a levitation is aimed, the sinking afterwards, the
// body's look limits, the laser sight; the laser beam and its per-frame ray; the hand and look goals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "hero/GrabPickups.h"
#include "hero/GunControl.h"
#include "hero/IKControlCorvel.h"
#include "hero/LaserScope2D.h"
#include "hero/PerFrameRaycast2D.h"
#include "hero/PlayerMove.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "tests/hero/DogScene.h"

namespace {

// Checks where bones, laser and hand goals end up by recomputing the expected geometry in the test
// and comparing directions. The shooting tests share one path: build the rig, place the aim
// target, park the lift point where a grab finds nothing, fire, then step the world and compare
// bone axes after each frame. The order matters, because the press decides between a shot and a
// levitation by what is at the lift point. The beam and hand-goal tests need no hero and build
// tiny scenes of their own. The constant is the frame length that the expected smoothing steps are
// computed with.
constexpr float kFrame = 1.f / 30;

// The hero starts with the dog already picked up. The argument is spliced into the middle of the
// PlayerMove JSON object, so it must be empty or begin with a comma. Its keys come after the
// scene's own, which lets a test name "target" again to aim at something other than AimTarget.
herotest::SceneOptions Rigged(const std::string& playerMove = "") {
    herotest::SceneOptions o;
    o.haveTuvo = o.grabbed = true;
    o.playerMoveExtra = herotest::BoneRigFields() + playerMove;
    o.heroChildren = herotest::BoneRigHeroParts();
    return o;
}

// Directions compare by their angle.
::testing::AssertionResult Along(const Vector3& actual, const Vector3& expected, float degrees = 0.05f) {
    // Only the angle counts, so callers can pass directions of any length. The finite check makes
    // a NaN or infinite angle an explicit failure, and the message then prints both vectors.
    const float angle = Vector3::Angle(actual, expected);
    if (std::isfinite(angle) && angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is " << angle << " degrees off ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The shoulder roots sit 0.35 to either side of the hero, and since he faces along x that offset
// lies in z. A root-to-target vector therefore has a z part that the arms ignore, and this removes
// it before comparing.
Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, v.y, 0);
}

// A Dog world with the bone rig and the laser pointer added. The base constructor builds the scene
// and steps three frames, so a test begins with a settled hero. The extra objects follow the
// pointer in the same list and need a leading comma. Smoothing of the aim height is off by
// default, so the arm can be compared with the target itself from the first aimed frame; a test
// that passes its own keys has to repeat that setting if it needs it.
struct Aim : dogtest::Dog {
    explicit Aim(const std::string& playerMove = R"(, "SmoothUp": false)", const std::string& extra = "")
        : Dog(Rigged(playerMove), herotest::LaserPointer() + extra) {}
    PlayerMove& move() { return world.Get<PlayerMove>("Player"); }
    GrabPickups& grab() { return world.Get<GrabPickups>("grabBox"); }
    platform::Animator& animator() { return world.Get<platform::Animator>("Player"); }
    // The result of the search is dereferenced directly, so the name must be one that the rig
    // contains.
    Transform& bone(const std::string& name) { return *world.Object("Player").transform().Find(Path(name)); }
    Transform& aimTarget() { return world.Object("AimTarget").transform(); }
    Transform& lift() { return world.Object("liftPos").transform(); }
    // Turns a short bone name into its path below the hero, taking the side from the last letter.
    // "Hand2R" becomes "ShoulderRootR/ShoulderR/Hand1R/Hand2R". The order of the tests matters:
    // "UpperBody" has no side and leaves first, and "ShoulderRoot" must be caught before the plain
    // "Shoulder" prefix that it also matches.
    static std::string Path(const std::string& name) {
        const std::string side(1, name.back());
        if (name == "UpperBody") return name;
        std::string p = "ShoulderRoot" + side;
        if (name.rfind("ShoulderRoot", 0) == 0) return p;
        p += "/Shoulder" + side;
        // A shoulder name skips the loop, since its path is already complete; a hand name adds one
        // link at a time until its own is reached.
        for (int i = 1; i <= 4 && name.rfind("Shoulder", 0) != 0; ++i) {
            p += "/Hand" + std::to_string(i) + side;
            if (name == "Hand" + std::to_string(i) + side) break;
        }
        return p;
    }
    // World rotations rather than local ones, so a turn of a parent bone or of the whole hero also
    // shows up as a difference between two poses.
    std::map<std::string, Quaternion> Pose() {
        std::map<std::string, Quaternion> pose;
        for (const char* n : {"UpperBody", "ShoulderR", "Hand1R", "Hand2R", "Hand3R", "Hand4R", "ShoulderL",
                              "Hand1L", "Hand2L", "Hand3L", "Hand4L"})
            pose[n] = bone(n).rotation();
        return pose;
    }
    // The gun fires (a grab press with nothing to lift): its "Shoot" is seen by the late pass.
    void Fire() {
        // The lift point must already be away from anything liftable, because the wait ends only
        // once the late pass has raised its shooting flag. If that flag is still up from an
        // earlier shot, no frame is stepped.
        grab().pressGrab();
        while (!move().shooting)
            world.Step();
    }
    // The arm direction of the late pass: the flat root-to-aim direction turned a quarter turn.
    static Vector3 Across(const Vector3& aim, const Vector3& root, float k) {
        // k is -1 for a target on the right and 1 for one on the left, so the result has an upward
        // part on both sides. For an aim 10 right and 2 up, k = -1 gives (-2, 10, 0); for 10 left
        // and 2 up, k = 1 gives (2, 10, 0). The length is kept, which matters to the levitation
        // offsets added in ExpectLeftArm.
        const Vector3 v = aim - root;
        return Vector3(k * v.y, -k * v.x, 0);
    }
    // The shoulder's up axis takes the same sign k as its forward axis. The two flips cancel in
    // the right axis, which therefore runs from the root to the aim point on both sides.
    void ExpectRightArmShooting(const Vector3& aim, float k) {
        const Vector3 a = Across(aim, bone("ShoulderRootR").position(), k);
        Transform& shoulder = bone("ShoulderR");
        EXPECT_TRUE(Along(shoulder.forward(), a));
        EXPECT_TRUE(Along(shoulder.up(), Vector3(0, 0, k)));
        // The arm's length axis points at the aim point, seen in the play plane.
        EXPECT_TRUE(Along(shoulder.right(), Flat(aim - bone("ShoulderRootR").position())));
        // The first two arm bones look the opposite way from the shoulder and the last two the
        // same way, while all four share its up axis.
        for (const char* b : {"Hand1R", "Hand2R"})
            EXPECT_TRUE(Along(bone(b).forward(), -a)) << b;
        for (const char* b : {"Hand3R", "Hand4R"})
            EXPECT_TRUE(Along(bone(b).forward(), a)) << b;
        for (const char* b : {"Hand1R", "Hand2R", "Hand3R", "Hand4R"})
            EXPECT_TRUE(Along(bone(b).up(), shoulder.up())) << b;
    }
    // Without a levitation this is the pattern of the right arm. A levitation bends the second and
    // fourth hand bones by fixed amounts added to a vector that is not normalised, so the bend
    // weakens with distance. For an aim 10 right and 2 up, the across vector is (-2, 10, 0), so
    // Hand2L looks along (2, -7, 0) and Hand4L along (-2, 2, 0). The fourth bone also turns its up
    // axis over relative to the third.
    void ExpectLeftArm(const Vector3& aim, float k, bool levitation) {
        const Vector3 a = Across(aim, bone("ShoulderRootL").position(), k);
        EXPECT_TRUE(Along(bone("ShoulderL").forward(), a));
        EXPECT_TRUE(Along(bone("ShoulderL").up(), Vector3(0, 0, k)));
        EXPECT_TRUE(Along(bone("Hand1L").forward(), -a));
        EXPECT_TRUE(Along(bone("Hand2L").forward(), levitation ? -a + Vector3(0, 3, 0) : -a));
        EXPECT_TRUE(Along(bone("Hand3L").forward(), a));
        EXPECT_TRUE(Along(bone("Hand4L").forward(), levitation ? a + Vector3(0, -8, 0) : a));
        EXPECT_TRUE(Along(bone("Hand4L").up(), levitation ? -bone("Hand3L").up() : bone("ShoulderL").up()));
    }
    // The look is measured from the right shoulder root, not from the body bone itself, and keeps
    // its z part, unlike the arm directions.
    void ExpectUpperBodyToward(const Vector3& point) {
        EXPECT_TRUE(Along(bone("UpperBody").forward(), point - bone("ShoulderRootR").position()));
    }
};

TEST(LatePass, AShotAimsTheBodyAndRightArmFor035sThenLeavesThemToTheAnimationUntil15s) {
    for (float side : {1.f, -1.f}) {
        SCOPED_TRACE(side);
        Aim g;
        const Vector3 target = g.At("Player") + Vector3(10 * side, 3, 0);
        g.aimTarget().SetPosition(target);
        g.lift().SetPosition(g.At("Player") + Vector3(0, 8, 0)); // the press finds nothing to lift
        g.Fire();
        // The hero must aim to either side, and the sign follows the side the target is on.
        const float k = side > 0 ? -1.f : 1.f;
        // The shot clock runs on fixed time, so when the late pass first shows the shot it can be
        // at most about one 0.02 s physics step old.
        const float t0 = Time::fixedTime() - g.move().shot_time;
        EXPECT_LT(t0, 0.02f + 1e-4f);
        // The aim point of the body is the target itself; the body looks at it.
        int aimedFrames = 0;
        while (Time::fixedTime() - g.move().shot_time < 0.35f) {
            SCOPED_TRACE(Time::fixedTime() - g.move().shot_time);
            g.ExpectRightArmShooting(target, k);
            g.ExpectUpperBodyToward(Vector3(target.x, target.y, target.z));
            EXPECT_FLOAT_EQ(g.animator().GetFloat("ShootSpeed"), 0.1f);
            ++aimedFrames;
            g.world.Step();
        }
        // 0.35 s is 10.5 frames. Fixed time moves in its own steps and does not line up with
        // frames, so anything from 9 to 12 aimed frames is accepted.
        EXPECT_NEAR(aimedFrames, 0.35f / kFrame, 1.5f);
        // From 0.35 s the arm no longer follows the target.
        const auto pose = g.Pose();
        g.aimTarget().SetPosition(target + Vector3(0, 5, 0));
        g.world.Step(2);
        EXPECT_EQ(g.Pose(), pose);
        EXPECT_FLOAT_EQ(g.animator().GetFloat("ShootSpeed"), 1);
        EXPECT_FLOAT_EQ(g.move().upMotion, g.At("Player").y - 4);
        // A second shot within 1.5 s does not restart the clock.
        const float shotAt = g.move().shot_time;
        // Lets the gun fire again at once, so that the second press reaches the shot clock while
        // the first shot is still running.
        g.world.Get<GunControl>("SHOOT").canshoot = true;
        g.grab().pressGrab();
        g.world.Step(3);
        EXPECT_EQ(g.move().shot_time, shotAt);
        EXPECT_FLOAT_EQ(g.animator().GetFloat("ShootSpeed"), 1);
        while (g.move().shooting)
            g.world.Step();
        // The end is measured from the first shot. Had the second one restarted the clock,
        // shooting would last longer than 1.5 s from here.
        EXPECT_NEAR(Time::fixedTime() - shotAt, 1.5f, 0.02f + 1e-4f);
    }
}

// Each frame a rising height closes 10 x 1/30, a third, of the gap to the target. Starting from 0
// with the target at 7, it would go to 2.33 and then 3.89. A target below the current height is
// taken over in a single frame.
TEST(LatePass, TheAimHeightRisesSmoothlyAndDropsAtOnce) {
    Aim g(R"(, "SmoothUp": true)");
    g.aimTarget().SetPosition(g.At("Player") + Vector3(10, 6, 0));
    g.lift().SetPosition(g.At("Player") + Vector3(0, 8, 0));
    // Starts well below the target so that there is a gap left to close during the checked frames,
    // all of which fall inside the 0.35 s aiming window.
    g.move().upMotion = 0;
    g.Fire();
    float previous = g.move().upMotion;
    for (int f = 0; f < 5; ++f) {
        g.world.Step();
        const float goal = g.aimTarget().position().y;
        EXPECT_NEAR(g.move().upMotion, previous + (goal - previous) * 10 * kFrame, 1e-4f);
        previous = g.move().upMotion;
    }
    g.aimTarget().SetPosition(g.At("Player") + Vector3(10, -1, 0));
    g.world.Step();
    EXPECT_FLOAT_EQ(g.move().upMotion, g.aimTarget().position().y);
}

// The body's look is kept at least 5 sideways and at most 2.5 downwards, measured from the right
// shoulder root, while the arm is not limited. A target at (1.2, 8) thus turns the body along (5,
// 8) but the arm along (1.2, 8), and one at (6, -20) turns the body only along (6, -2.5). The
// offset of 1.2 is just beyond the 1.15 within which the next test expects no aiming at all.
TEST(LatePass, TheBodyKeepsASidewaysLookAndLooksNoLowerThan25BelowTheShoulder) {
    struct Case {
        const char* name;
        Vector3 offset; // of the target from the shoulder root
        Vector3 look;   // the body's expected look direction
    };
    const Case cases[] = {
        {"above, a little to the right", {1.2f, 8, 0}, {5, 8, 0}},
        {"above, a little to the left", {-1.2f, 8, 0}, {-5, 8, 0}},
        {"far below", {6, -20, 0}, {6, -2.5f, 0}},
        {"far out", {14, 1, 0}, {14, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Aim g;
        const Vector3 root = g.bone("ShoulderRootR").position();
        g.aimTarget().SetPosition(root + c.offset);
        g.lift().SetPosition(g.At("Player") + Vector3(0, 8, 0));
        g.Fire();
        EXPECT_TRUE(Along(g.bone("UpperBody").forward(), c.look, 0.1f));
        // The right arm still points at the target itself.
        EXPECT_TRUE(Along(g.bone("ShoulderR").right(),
                          Flat(g.aimTarget().position() - g.bone("ShoulderRootR").position())));
    }
}

TEST(LatePass, ATargetWithin115OfTheHeroOrAPushMovesNeitherBodyNorArms) {
    for (bool push : {false, true}) {
        SCOPED_TRACE(push);
        Aim g;
        // At 1.1 across and 4 up the target is about 4.1 away in a straight line, so it is the
        // horizontal gap that must stop the aiming. In the push case it is 8 across, far enough to
        // be aimed at, which leaves the push as the only reason.
        g.aimTarget().SetPosition(g.At("Player") + Vector3(push ? 8.f : 1.1f, 4, 0));
        g.lift().SetPosition(g.At("Player") + Vector3(0, 8, 0));
        if (push) g.animator().SetBool("Push", true);
        const auto pose = g.Pose();
        g.Fire();
        g.world.Step(3);
        // Shows that the shot was registered, so the unchanged pose is not simply the result of
        // nothing having been fired.
        EXPECT_TRUE(g.move().shooting);
        EXPECT_EQ(g.Pose(), pose);
    }
}

// The height heads for 35 below the hero but is finished at 25 below, so it gets there in a
// limited number of frames instead of creeping up on its goal. Each frame takes 10 x 0.2 / 30, a
// fifteenth, of the remaining gap: with the hero at 1 and the height at 4, the gap to -34 is 38
// and the step is 2.53.
TEST(LatePass, AfterAShotTheArmsSinkOnlyWhilePushingUntil25BelowTheHero) {
    Aim g;
    g.aimTarget().SetPosition(g.At("Player") + Vector3(10, 3, 0));
    g.lift().SetPosition(g.At("Player") + Vector3(0, 8, 0));
    g.Fire();
    while (g.move().shooting)
        g.world.Step();
    EXPECT_FALSE(g.move().smoothdownEnded);
    const float start = g.move().downMotion;
    g.world.Step(3);
    EXPECT_EQ(g.move().downMotion, start); // not while free
    g.animator().SetBool("Push", true);
    const float heroY = g.At("Player").y;
    float previous = start;
    int frames = 0;
    while (!g.move().smoothdownEnded && frames < 300) {
        g.world.Step();
        ++frames;
        const float now = g.move().downMotion;
        // The step rule applies only above the finishing line; once the height is past it, the
        // loop just waits for the flag. The limit of 300 frames stops the loop if the flag never
        // rises.
        if (previous > heroY - 25) {
            EXPECT_NEAR(now, previous - 10 * 0.2f * std::fabs(heroY - 35 - previous) * kFrame, 1e-3f);
        }
        previous = now;
        // The arms point at the sinking height below the target.
        const Vector3 aim(g.aimTarget().position().x, now, 0);
        EXPECT_TRUE(
            Along(g.bone("Hand3L").forward(), Aim::Across(aim, g.bone("ShoulderRootL").position(), -1)));
    }
    EXPECT_TRUE(g.move().smoothdownEnded);
    EXPECT_LE(g.move().downMotion, heroY - 25);
}

// The target key is repeated here so that the hero aims at the lift point, which carries the box.
// During the levitation the left arm follows it with the bent hand bones. After the drop the arm
// sinks by a separate height, without any push, and at 0.6 instead of 0.2: a fifth of the
// remaining gap each frame.
TEST(LatePass, ALevitationAimsTheLeftArmAndAfterwardsItSinks) {
    Aim g(R"(, "SmoothUp": false, "target": "liftPos")",
          R"(, {"name": "Box", "tag": "Pickup", "position": [8, 0.5, 0], "components": [
            {"type": "Rigidbody", "constraints": 8}, {"type": "BoxCollider"}, {"type": "MeshRenderer"},
            {"type": "PickupScript"}]})");
    // The lift point has to be on the box before the press, otherwise the press would fire the
    // gun.
    g.lift().SetPosition(g.At("Box"));
    g.world.Step();
    g.grab().pressGrab();
    g.world.Step(2);
    ASSERT_TRUE(g.move().LiftTrageting);
    g.touch.HoldAxis("RA_Horizontal", -1);
    for (int f = 0; f < 20; ++f) {
        g.world.Step();
        SCOPED_TRACE(f);
        // The expectation reads the lift point anew each frame, because the held stick keeps
        // moving it. The fixed k = -1 requires it to stay on the hero's right.
        g.ExpectLeftArm(g.lift().position(), -1, true);
        g.ExpectUpperBodyToward(g.lift().position());
    }
    g.touch.HoldAxis("RA_Horizontal", 0);
    g.Tap("Tuvodrop");
    g.world.Step();
    EXPECT_FALSE(g.move().LiftTrageting);
    EXPECT_FALSE(g.move().smoothdownLEVEnded);
    const float heroY = g.At("Player").y;
    float previous = g.move().downMotionLEV;
    for (int f = 0; f < 10 && previous > heroY - 25; ++f) {
        g.world.Step();
        EXPECT_NEAR(g.move().downMotionLEV, previous - 10 * 0.6f * std::fabs(heroY - 35 - previous) * kFrame,
                    1e-3f);
        previous = g.move().downMotionLEV;
        g.ExpectLeftArm(Vector3(g.lift().position().x, previous, 0), -1, false);
    }
}

TEST(LaserSight, ShownWhileTheStickMovesPointingFromTheShoulderAndHiddenOtherwise) {
    Aim g(R"(, "SmoothUp": false, "target": "liftPos")");
    Transform& laser = g.world.Object("Player/Laser").transform();
    // The gun rig does not name a laser, so the test hands it over before the stick moves.
    g.world.Get<GunControl>("SHOOT").laser = &laser.gameObject();
    const float rise = g.move().init_Laser_pos - g.move().init_shoulderH;
    EXPECT_NEAR(rise, 0.3f, 1e-5f); // the laser sits 0.3 above the shoulder roots in the fixture
    g.world.Step(2);
    EXPECT_FALSE(laser.gameObject().activeSelf()); // the stick rests
    g.touch.HoldAxis("RA_Vertical", -0.5f);
    for (int f = 0; f < 8; ++f) {
        g.world.Step();
        ASSERT_TRUE(laser.gameObject().activeSelf()) << f;
        const Vector3 root = g.bone("ShoulderRootR").position();
        EXPECT_TRUE(Along(laser.forward(), g.lift().position() - root));
        // The laser is raised by the height difference recorded at the start, 1.1 - 0.8 = 0.3, but
        // its direction is taken from the shoulder root, so it runs parallel to the line from the
        // shoulder to the target.
        EXPECT_FLOAT_EQ(laser.position().y, root.y + rise);
    }
    struct Case {
        const char* name;
        std::function<void(Aim&)> set, undo;
        bool shown;
    };
    const Case cases[] = {
        {"pushing", [](Aim& a) { a.animator().SetBool("Push", true); },
         [](Aim& a) { a.animator().SetBool("Push", false); }, false},
        {"a levitation aimed", [](Aim& a) { a.grab().isLifting = true; },
         [](Aim& a) { a.grab().isLifting = false; }, false},
        {"a levitation aimed with the big-box flag",
         [](Aim& a) { a.grab().isLifting = a.grab().isBigBox = true; },
         [](Aim& a) { a.grab().isLifting = a.grab().isBigBox = false; }, true},
        {"pointers disabled", [](Aim& a) { a.world.Get<GunControl>("SHOOT").disablePointers = true; },
         [](Aim& a) { a.world.Get<GunControl>("SHOOT").disablePointers = false; }, false},
    };
    // The stick stays held throughout. Checking that the laser is back after each undo shows that
    // the case alone hid it and that no case leaks into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(g);
        g.world.Step();
        EXPECT_EQ(laser.gameObject().activeSelf(), c.shown);
        c.undo(g);
        g.world.Step();
        EXPECT_TRUE(laser.gameObject().activeSelf());
    }
}

TEST(ZeroDirections, ATargetOnTheShoulderRootKeepsTheBonesAndTheLaserAsTheyWere) {
    Aim g(R"(, "SmoothUp": false, "MaxLookRotFW": 0)");
    g.touch.HoldAxis("RA_Vertical", -0.5f);
    g.aimTarget().SetPosition(g.At("Player") + Vector3(6, 3, 0));
    g.lift().SetPosition(g.At("Player") + Vector3(0, 8, 0));
    g.Fire();
    // The target moves onto the right shoulder root: no direction for the body, the arm or the laser.
    g.aimTarget().SetPosition(g.bone("ShoulderRootR").position());
    const auto pose = g.Pose();
    const Quaternion laser = g.world.Object("Player/Laser").transform().rotation();
    g.world.Step();
    // The shoulder root rides on the hero and may have moved during the step, so the target is put
    // back on it before the second frame.
    g.aimTarget().SetPosition(g.bone("ShoulderRootR").position());
    g.world.Step();
    const auto after = g.Pose();
    for (const char* b : {"UpperBody", "ShoulderR", "Hand1R", "Hand4R"})
        EXPECT_EQ(after.at(b), pose.at(b)) << b;
    EXPECT_EQ(g.world.Object("Player/Laser").transform().rotation(), laser);
    // Covers the bones that are not compared above: normalising a zero direction could leave NaN
    // in a rotation.
    for (const auto& [name, q] : after)
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w)) << name;
}

// The beam on its own: a laser at the origin looking along +x at a wall 10 away.
std::string Beam(const std::string& wallName, float wallX) {
    // The laser is turned 90 degrees, so its local z axis runs along world x. The wall is 1 thick
    // and centred on wallX, so at 10 its near face is 9.5 away. The line is drawn in local space
    // and its end therefore reads (0, 0, 9.5).
    return R"({"objects": [
        {"name": "Laser", "rotation": [0, 90, 0], "components": [
            {"type": "LineRenderer", "useWorldSpace": false, "positions": [[0, 0, 0], [0, 0, 200]],
             "materials": [{"textures": [{"name": "_MainTex", "scale": [1, 3]}]}]},
            {"type": "PerFrameRaycast2D", "Mask": 1},
            {"type": "LaserScope2D", "pointer": "Pointer"}]},
        {"name": "Pointer", "components": [{"type": "MeshRenderer", "shape": "sphere"}]},
        {"name": ")" +
           wallName + R"(", "position": [)" + std::to_string(wallX) +
           R"(, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]}]})";
}

TEST(LaserBeam, ReachesWhatTheRayHitsWithThePointerOnItAndPassesThroughTheIgnoredObjects) {
    for (const char* name : {"Wall", "grabBox", "EnemySlowdown", "SoundBox", "BridgeHouse"}) {
        SCOPED_TRACE(name);
        platform::testing::World w(Beam(name, 10));
        auto& ray = w.Get<PerFrameRaycast2D>("Laser");
        EXPECT_EQ(ray.GetHitInfo().collider, nullptr); // before the first frame
        EXPECT_EQ(ray.GetHitInfo().distance, 0);
        w.Step();
        auto& line = w.Get<platform::LineRenderer>("Laser");
        auto& pointer = w.Get<platform::Renderer>("Pointer");
        const platform::RaycastHit hit = ray.GetHitInfo();
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_FLOAT_EQ(hit.distance, 9.5f);
        const bool counted = std::string(name) == "Wall";
        EXPECT_EQ(line.GetPosition(1), counted ? Vector3(0, 0, 9.5f) : Vector3(0, 0, 200));
        EXPECT_EQ(pointer.enabled(), counted);
        const platform::Material& m = line.material();
        EXPECT_EQ(m.mainTextureScale(), counted ? Vector2(0.95f, 3) : Vector2(20, 3));
        EXPECT_EQ(m.GetTextureScale("_NoiseTex"), counted ? Vector2(0.95f, 1) : Vector2(20, 1));
        if (counted) {
            EXPECT_NEAR(w.Object("Pointer").transform().position().x, 9.5f * 0.99f, 1e-4f);
            EXPECT_NEAR(w.Object("Pointer").transform().eulerAngles().x, 90, 1e-3f);
        }
    }
}

TEST(LaserBeam, PulsesScrollsAndDriftsAndAfterAMissOrTheHitsRemovalTheRecordIsEmpty) {
    platform::testing::World w(Beam("Wall", 10));
    auto& beam = w.Get<LaserScope2D>("Laser");
    auto& line = w.Get<platform::LineRenderer>("Laser");
    float lastOffset = 0;
    for (int f = 0; f < 60; ++f) {
        // The drift runs after the frame's beam step: the beam draws with the values from before.
        const float minWidth = beam.minWidth, aniDir = beam.aniDir;
        w.Step();
        const float t = Time::time();
        // The pulse swings between 0 and 1 but is cut off below at minWidth before scaling: with a
        // minWidth of 0.5, a pulse of 0.2 draws at half of maxWidth.
        const float width = std::max(minWidth, Mathf::PingPong(t * beam.pulseSpeed, 1)) * beam.maxWidth;
        EXPECT_FLOAT_EQ(line.startWidth, width);
        EXPECT_FLOAT_EQ(line.endWidth, width);
        const float offset = line.material().mainTextureOffset().x;
        EXPECT_GT(offset, lastOffset); // aniDir stays positive as it drifts
        lastOffset = offset;
        EXPECT_NEAR(line.material().GetTextureOffset("_NoiseTex").x, -t * aniDir * beam.scrollSpeed, 1e-4f);
        EXPECT_GE(beam.aniDir, 0.5f);
        EXPECT_LE(beam.aniDir, 1.5f);
        EXPECT_GE(beam.minWidth, 0.1f);
        EXPECT_LE(beam.minWidth, 1);
    }
    platform::Destroy(&w.Object("Wall"));
    // The record is checked after one frame and the beam after a second, so the beam has had a
    // whole frame with the empty record whichever of the two components updates first.
    w.Step();
    EXPECT_EQ(w.Get<PerFrameRaycast2D>("Laser").GetHitInfo().collider, nullptr);
    w.Step();
    EXPECT_EQ(line.GetPosition(1), Vector3(0, 0, 200));
    EXPECT_FALSE(w.Get<platform::Renderer>("Pointer").enabled());
}

TEST(IKGoals, TheRightHandAndTheLookFollowTheirObjectsWhileActive) {
    platform::testing::World w(R"({"objects": [
        {"name": "Hero", "components": [{"type": "Animator"},
            {"type": "IKControlCorvel", "ikActive": true, "rightHandObj": "Hand", "lookObj": "Look"}]},
        {"name": "Hand", "position": [1, 2, 3], "rotation": [0, 45, 0]},
        {"name": "Look", "position": [4, 5, 6]}]})");
    w.Step();
    auto& a = w.Get<platform::Animator>("Hero");
    using platform::IKGoal;
    EXPECT_EQ(a.GetIKPosition(IKGoal::RightHand), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(IKGoal::RightHand), 1);
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(IKGoal::RightHand), 1);
    // Rotations are compared by angle because a quaternion and its negative stand for the same
    // rotation.
    EXPECT_LT(Quaternion::Angle(a.GetIKRotation(IKGoal::RightHand), Quaternion::Euler(0, 45, 0)), 0.01f);
    // Switching off must bring the weights to 0, which releases the hand to the animation.
    w.Get<IKControlCorvel>("Hero").ikActive = false;
    w.Step();
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(IKGoal::RightHand), 0);
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(IKGoal::RightHand), 0);
    EXPECT_TRUE(w.Logs(platform::LogLevel::Error).empty());
}

} // namespace
