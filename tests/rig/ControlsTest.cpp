// The rig's sticks, walking motor and look-ahead camera on the real frame loop and physics.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/ScreenTexture.h"
#include "rig/FreeMovementMotor2D.h"
#include "rig/Joystick.h"
#include "rig/PlayerMoveController2D.h"
#include "tests/rig/RigFixture.h"

using platform::testing::InputDriver;
using platform::testing::World;
using TwinStick::FreeMovementMotor2D;
using TwinStick::Joystick;

namespace {

// The scene declares only the template, not the two sticks, so the tests step the world before
// they ask for one.
Joystick& Left(World& w) {
    return w.Get<Joystick>("Joystick Left");
}
Joystick& Right(World& w) {
    return w.Get<Joystick>("Joystick Right");
}

// Puts a finger down on a point, then drags it to another.
void Drag(World& w, int finger, Vector2 from, Vector2 to) {
    // Each phase gets a step of its own, so that the stick sees the finger begin before it sees it
    // move. The finger stays down afterwards; a test that needs it lifted sends "ended" itself.
    InputDriver in(w);
    in.Touch(finger, "began", from.x, from.y);
    w.Step();
    in.Touch(finger, "moved", to.x, to.y);
    w.Step();
}

TEST(RigSticks, RightStickRestsAtTheMirrorOfTheTemplate) {
    auto w = rigtest::Make(rigtest::Scene());
    w->Step(2);
    // The mirror keeps the template's margin of 40 on the other side: 1120 + 120 + 40 makes the
    // screen's width of 1280.
    EXPECT_FLOAT_EQ(Right(*w).defaultRect.x, 1120);
    EXPECT_FLOAT_EQ(Left(*w).defaultRect.x, 40);
    EXPECT_FLOAT_EQ(w->Get<platform::ScreenTexture>("Joystick Right").pixelRect.x, 1120);
    // Nothing on the screen: both sticks read zero and so do the motor's directions.
    EXPECT_EQ(Left(*w).position, Vector2::zero());
    const auto& motor = w->Get<FreeMovementMotor2D>("Hero");
    EXPECT_EQ(motor.movementDirection, Vector3::zero());
    EXPECT_EQ(motor.facingDirection, Vector3::zero());
}

TEST(RigSticks, StickModeFingerFarOutsideReadsUnitLengthAndMovesTheKnob) {
    auto w = rigtest::Make(rigtest::Scene());
    w->Step(2);
    // The finger starts at the stick's centre, 40 + 60 = 100, and goes 300 pixels to the right.
    // Full length is 60 pixels, so the reading is held at 1 and the knob moves 60, from x 40 to
    // 100.
    Drag(*w, 0, {100, 100}, {400, 100});
    w->Step();
    EXPECT_NEAR(Left(*w).position.x, 1, 1e-5);
    EXPECT_NEAR(Left(*w).position.y, 0, 1e-5);
    EXPECT_EQ(Left(*w).lastFingerId, 0);
    EXPECT_FLOAT_EQ(w->Get<platform::ScreenTexture>("Joystick Left").pixelRect.x, 100);
    EXPECT_EQ(Right(*w).position, Vector2::zero());
    // A new driver can end the touch that the one inside Drag began, so the finger's state
    // outlives the driver. Lifting must clear the reading, let go of the finger id and send the
    // knob home.
    InputDriver(*w).Touch(0, "ended", 400, 100);
    w->Step();
    EXPECT_EQ(Left(*w).position, Vector2::zero());
    EXPECT_EQ(Left(*w).lastFingerId, -1);
    EXPECT_FLOAT_EQ(w->Get<platform::ScreenTexture>("Joystick Left").pixelRect.x, 40);
}

TEST(RigSticks, PadClampsEachAxisBeforeTheLength) {
    auto w = rigtest::Make(rigtest::Scene(platform::Json::array(), platform::Json::array(), true));
    w->Step(2);
    EXPECT_FLOAT_EQ(Left(*w).touchZone.x, 40);
    EXPECT_FLOAT_EQ(w->Get<platform::ScreenTexture>("Joystick Left").color.a, 0.025f);
    // The finger moves equally far on both axes, so the reading lies on the diagonal: (1, 1)
    // brought back to unit length is 0.7071 on each. The pad also shows the touch by its alpha,
    // 0.025 at rest and 0.15 while held.
    Drag(*w, 0, {60, 60}, {160, 160});
    w->Step();
    EXPECT_NEAR(Left(*w).position.x, 0.70710677f, 1e-5);
    EXPECT_NEAR(Left(*w).position.y, 0.70710677f, 1e-5);
    EXPECT_FLOAT_EQ(w->Get<platform::ScreenTexture>("Joystick Left").color.a, 0.15f);
}

TEST(RigSticks, DeadZoneAndNormalise) {
    struct Case {
        float deadZone;
        bool normalize;
        float length, expected;
    };
    // With normalize, what lies beyond the dead zone is stretched to the full range: (0.6 - 0.2) /
    // (1 - 0.2) = 0.5. Without it 0.6 passes unchanged. Lengths inside the zone read zero either
    // way.
    const Case cases[] = {{0.2f, true, 0.6f, 0.5f},
                          {0.2f, false, 0.6f, 0.6f},
                          {0.2f, true, 0.1f, 0.f},
                          {0.2f, false, 0.1f, 0.f},
                          {0.f, false, 0.3f, 0.3f}};
    for (const Case& c : cases) {
        auto w = rigtest::Make(rigtest::Scene());
        w->Step(2);
        Left(*w).deadZone = c.deadZone;
        Left(*w).normalize = c.normalize;
        // Up and to the left, 60 pixels being full length.
        const Vector2 dir = Vector2(-0.6f, 0.8f);
        Drag(*w, 0, {100, 100}, Vector2(100, 100) + dir * (c.length * 60));
        w->Step();
        const Vector2 p = Left(*w).position;
        EXPECT_NEAR(p.magnitude(), c.expected, 1e-4) << c.deadZone << " " << c.normalize << " " << c.length;
        // A zero reading has no direction to compare. Otherwise the dead zone must shorten the
        // length and leave the direction alone; applied to each axis by itself, it would turn
        // (-0.36, 0.48) into (-0.2, 0.35), which points elsewhere.
        if (c.expected > 0) {
            EXPECT_NEAR(Vector2::Dot(p.normalized(), dir), 1, 1e-4);
        }
    }
}

TEST(RigSticks, TapCountWithinAndAfterTheWindow) {
    auto w = rigtest::Make(rigtest::Scene());
    w->Step(2);
    InputDriver in(*w);
    in.Touch(0, "began", 100, 100);
    w->Step();
    EXPECT_EQ(Left(*w).tapCount, 1);
    in.Touch(0, "ended", 100, 100);
    w->Step(3);
    // Still inside the window after the lift.
    EXPECT_EQ(Left(*w).tapCount, 1);
    // Another finger id on purpose: taps are counted for the stick, not for one finger. This one
    // lands four frames after the first, about 0.07 s.
    in.Touch(1, "began", 100, 100);
    w->Step();
    EXPECT_EQ(Left(*w).tapCount, 2);
    in.Touch(1, "ended", 100, 100);
    w->Step();
    // Long enough for the window to close with no finger down, which drops the count to zero and
    // makes the next tap a first one again.
    w->StepSeconds(0.4);
    EXPECT_EQ(Left(*w).tapCount, 0);
    in.Touch(2, "began", 100, 100);
    w->Step();
    EXPECT_EQ(Left(*w).tapCount, 1);
    // Held, the count stays up after its window has closed.
    w->StepSeconds(0.5);
    EXPECT_EQ(Left(*w).tapCount, 1);
}

TEST(RigSticks, AFingerSlidingOntoTheOtherStickIsTakenByIt) {
    auto w = rigtest::Make(rigtest::Scene());
    w->Step(2);
    InputDriver in(*w);
    in.Touch(0, "began", 100, 100);
    w->Step();
    EXPECT_EQ(Left(*w).lastFingerId, 0);
    // 1180 is the centre of the right stick, 1120 + 60. The touch began on the left one, so the
    // right stick must take a finger it never saw begin, and the left one must let go.
    in.Touch(0, "moved", 1180, 100);
    w->Step(2);
    EXPECT_EQ(Right(*w).lastFingerId, 0);
    EXPECT_EQ(Left(*w).lastFingerId, -1);
}

TEST(RigMotor, WalksAtWalkingSpeedAlongTheStick) {
    auto w = rigtest::Make(rigtest::Scene());
    w->Step(2);
    Drag(*w, 0, {100, 100}, {400, 100});
    w->StepSeconds(1);
    const auto& body = w->Get<platform::Rigidbody>("Hero");
    // The ground's friction holds it a little below the walking speed.
    EXPECT_GT(body.velocity().x, 4.75f);
    EXPECT_LT(body.velocity().x, 5.01f);
    EXPECT_NEAR(body.velocity().z, 0, 0.05);
    // Less than the 5 units of a full second at walking speed, which leaves room for the start
    // from rest.
    EXPECT_GT(w->Object("Hero").transform().position().x, 3.5f);
    const auto& motor = w->Get<FreeMovementMotor2D>("Hero");
    EXPECT_NEAR(motor.movementDirection.magnitude(), 1, 1e-5);
}

TEST(RigMotor, AFallingBodyKeepsItsFallWhileItWalks) {
    platform::Json scene = rigtest::Scene();
    // Index 2 is the hero in the fixture's object list. From a height of 40 the half second ends
    // long before the ground, so no friction slows the walk and x comes close to the full 5.
    scene["objects"][2]["position"] = {0, 40, 0};
    auto w = rigtest::Make(scene);
    w->Step(2);
    Drag(*w, 0, {100, 100}, {400, 100});
    const float before = w->Get<platform::Rigidbody>("Hero").velocity().y;
    w->StepSeconds(0.5);
    const Vector3 v = w->Get<platform::Rigidbody>("Hero").velocity();
    EXPECT_NEAR(v.x, 5, 0.05);
    // Half a second of gravity adds about 4.9 to the fall. The bound asks for 0.45 s of it, 4.4,
    // and would fail if the motor set the vertical velocity along with the horizontal one.
    EXPECT_LT(v.y, before - 9.81f * 0.45f);
}

TEST(RigMotor, TheCameraYawSetsTheMovementSpace) {
    platform::Json scene = rigtest::Scene();
    // Index 1 is the camera. It keeps its pitch of 50 degrees and gets a yaw of 90.
    scene["objects"][1]["rotation"] = {50, 90, 0};
    auto w = rigtest::Make(scene);
    w->Step(2);
    // Stick up: along the camera's forward laid flat, world +x.
    Drag(*w, 0, {100, 100}, {100, 400});
    w->StepSeconds(1);
    const Vector3 v = w->Get<platform::Rigidbody>("Hero").velocity();
    // The pitch must not cost speed: a forward vector flattened but not brought back to unit
    // length would give only 5 * cos 50, about 3.2.
    EXPECT_GT(v.x, 4.75f);
    EXPECT_NEAR(v.z, 0, 0.05);
}

TEST(RigMotor, FacesTheAimingDepthAtRestAndTheRightStickWhenPushed) {
    auto w = rigtest::Make(rigtest::Scene());
    Transform& hero = w->Object("Hero").transform();
    Transform& bone = w->Object("Hero/Spine").transform();
    w->StepSeconds(2);
    // At rest the face direction is (0, 0, -21).
    EXPECT_NEAR(hero.forward().z, -1, 1e-3);
    // Compared through DeltaAngle because the same heading can be read as 358.5 or as -1.5.
    EXPECT_NEAR(Mathf::DeltaAngle(bone.eulerAngles().y, -1.5f), 0, 1e-2);
    // The right stick pushed to the right: facing along world +x, the bone flipped to the right.
    Drag(*w, 1, {1180, 100}, {1400, 100});
    w->StepSeconds(2);
    EXPECT_NEAR(hero.forward().x, 1, 1e-3);
    EXPECT_NEAR(Mathf::DeltaAngle(bone.eulerAngles().y, -1.5f), 0, 1e-2);
    // Still the same touch, now 280 pixels left of the stick's centre, so the aim swings right
    // round without the finger being lifted.
    InputDriver(*w).Touch(1, "moved", 900, 100);
    w->StepSeconds(2);
    EXPECT_NEAR(hero.forward().x, -1, 1e-3);
    EXPECT_NEAR(Mathf::DeltaAngle(bone.eulerAngles().y, 180), 0, 1e-2);
}

TEST(RigMotor, TurnRateIsTheAngleTimesTheSmoothing) {
    auto w = rigtest::Make(rigtest::Scene());
    w->Step(2);
    auto& motor = w->Get<FreeMovementMotor2D>("Hero");
    Transform& hero = w->Object("Hero").transform();
    auto& controller = w->Get<TwinStick::PlayerMoveController2D>("Hero");
    // With the controller off, nothing but this test writes the facing direction.
    controller.SetEnabled(false);
    // 10 degrees to the left of the body's current facing.
    const Vector3 f = hero.forward();
    motor.facingDirection = Quaternion::AngleAxis(-10, Vector3::up()) * f;
    // Called directly and not through a step, so the angular velocity is read as the motor set it,
    // before the physics acts on it. The angle is in degrees: -10 times a smoothing of 0.3 gives
    // -3.
    motor.OnLateUpdate();
    EXPECT_NEAR(w->Get<platform::Rigidbody>("Hero").angularVelocity().y, -3, 1e-3);
}

TEST(RigMotor, AngleAroundAxis) {
    // Positive from forward towards the right, seen about the up axis. The parts along the axis
    // are dropped first, so the 5 in the next row changes nothing, and length has no effect
    // either, as the -21 shows.
    EXPECT_NEAR(FreeMovementMotor2D::AngleAroundAxis({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90, 1e-4);
    EXPECT_NEAR(FreeMovementMotor2D::AngleAroundAxis({0, 0, 1}, {-1, 5, 0}, Vector3::up()), -90, 1e-4);
    EXPECT_NEAR(FreeMovementMotor2D::AngleAroundAxis({0, 0, 1}, {0, 0, -21}, Vector3::up()), 180, 1e-4);
    // A direction along the axis has no angle across it.
    EXPECT_EQ(FreeMovementMotor2D::AngleAroundAxis({0, 1, 0}, {1, 0, 0}, Vector3::up()), 0);
}

TEST(RigCamera, LooksAheadAlongTheFacing) {
    auto w = rigtest::Make(rigtest::Scene());
    w->Step(2);
    Transform& cam = w->Object("mainCamera").transform();
    Transform& hero = w->Object("Hero").transform();
    const auto& controller = w->Get<TwinStick::PlayerMoveController2D>("Hero");
    // The offset is the camera's starting place less the hero's: (0, 14, -12) - (0, 1, 0) = (0,
    // 13, -12).
    EXPECT_NEAR(controller.initOffsetToPlayer.y, 13, 1e-3);
    EXPECT_NEAR(controller.initOffsetToPlayer.z, -12, 1e-3);
    w->StepSeconds(0.5);
    EXPECT_NEAR((cam.position() - hero.position() - controller.initOffsetToPlayer).magnitude(), 0, 1e-2);
    // Half the right stick forward: the camera leads by half the preview distance along world z.
    Drag(*w, 1, {1180, 100}, {1180, 130});
    w->StepSeconds(0.5);
    // Taking away the hero and the starting offset leaves the lead alone. The finger is 30 of 60
    // pixels up, a reading of 0.5, and half of the preview distance of 2 is 1.
    const Vector3 lead = cam.position() - hero.position() - controller.initOffsetToPlayer;
    EXPECT_NEAR(lead.z, 1, 1e-2);
    EXPECT_NEAR(lead.x, 0, 1e-2);
    // Full length: the whole preview.
    InputDriver(*w).Touch(1, "moved", 1180, 400);
    w->StepSeconds(0.5);
    EXPECT_NEAR((cam.position() - hero.position() - controller.initOffsetToPlayer).z, 2, 1e-2);
}

TEST(RigController, DisablingStopsMotorAndSticks) {
    auto w = rigtest::Make(rigtest::Scene());
    w->Step(2);
    Drag(*w, 0, {100, 100}, {400, 100});
    w->Step();
    auto& controller = w->Get<TwinStick::PlayerMoveController2D>("Hero");
    // Disabling the controller switches both sticks off with it, and enabling it brings them back.
    // Input is frozen, not cleared: the finger lifted below goes unnoticed while the sticks are
    // off.
    controller.SetEnabled(false);
    EXPECT_FALSE(Left(*w).enabled());
    EXPECT_FALSE(Right(*w).enabled());
    InputDriver(*w).Touch(0, "ended", 400, 100);
    w->Step(3);
    // The stick keeps its last value and the motor its last direction.
    EXPECT_NEAR(Left(*w).position.x, 1, 1e-5);
    EXPECT_NEAR(w->Get<FreeMovementMotor2D>("Hero").movementDirection.x, 1, 1e-5);
    controller.SetEnabled(true);
    EXPECT_TRUE(Left(*w).enabled());
    // Once the sticks run again they find no finger and fall back to zero, and the controller
    // hands that on to the motor.
    w->Step(2);
    EXPECT_EQ(w->Get<FreeMovementMotor2D>("Hero").movementDirection, Vector3::zero());
}

TEST(RigController, PlaneRayIntersectionMissesAParallelRay) {
    const platform::Plane ground(Vector3::up(), 0.f);
    // This ray stays at height 1 and never meets the ground, so the result is empty. Callers must
    // test it before reading the point.
    EXPECT_FALSE(TwinStick::PlayerMoveController2D::PlaneRayIntersection(ground, Ray({0, 1, 0}, {1, 0, 0})));
    const auto p =
        TwinStick::PlayerMoveController2D::PlaneRayIntersection(ground, Ray({0, 2, 0}, {0, -1, 1}));
    ASSERT_TRUE(p);
    // From height 2, falling 1 for each 1 forward, the ray meets the ground at z 2.
    EXPECT_NEAR(p->z, 2, 1e-4);
}

} // namespace
