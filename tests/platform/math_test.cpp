/*
 * Checks the math types and functions against values worked out by hand. Most tests run a local
 * table of cases through one function and stream the inputs into the failure message. The PrintTo
 * overloads sit in namespace platform so that GoogleTest finds them by argument-dependent lookup;
 * Str builds on them, and the tolerance helpers such as Near and SameRotation use Str for their
 * messages. Random and the Perlin override are global state, so the tests that use them seed or
 * restore them first. The last test feeds zero and degenerate inputs through the functions and
 * rejects NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Mathf.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Vector.h"

namespace platform {

// Readable failure messages.
static void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
static void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// Written x, y, z, w with w last, the same order in which the tests brace-initialise a Quaternion.
static void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
static void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

// Goes through PrintToString so that hand-written messages show a value just as GoogleTest's own
// messages do.
std::string Str(const Vector3& v) {
    return ::testing::PrintToString(v);
}
std::string Str(const Vector2& v) {
    return ::testing::PrintToString(v);
}
std::string Str(const Quaternion& q) {
    return ::testing::PrintToString(q);
}

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    // The tolerance applies to each axis on its own, not to the distance. A NaN component fails
    // its <= test and so reports a failure.
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Str(actual) << " is not within " << tol << " of " << Str(expected);
}

::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tol = 1e-4f) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Str(actual) << " is not within " << tol << " of " << Str(expected);
}

// Same rotation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                        float tol = 1e-5f) {
    // For unit quaternions the dot is the cosine of half the angle between them, and taking its
    // absolute value makes q and -q equal. Normalising first lets inputs of other lengths be
    // compared too.
    const float d = std::fabs(Quaternion::Dot(actual.normalized(), expected.normalized()));
    // The tolerance is on the cosine, not on degrees: 1 - 1e-5 is a half angle of about 0.26
    // degrees, so rotations up to about 0.5 degrees apart still pass.
    if (d > 1.0f - tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Str(actual) << " is not the rotation " << Str(expected) << " (|dot| " << d << ")";
}

::testing::AssertionResult IsUnit(const Quaternion& q, float tol = 1e-5f) {
    // The dot of a quaternion with itself is its squared length, hence the root.
    const float norm = std::sqrt(Quaternion::Dot(q, q));
    if (std::fabs(norm - 1.0f) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Str(q) << " has norm " << norm;
}

::testing::AssertionResult MatrixNear(const Matrix4x4& actual, const Matrix4x4& expected, float tol = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= instead of > so that a NaN element counts as a mismatch.
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tol)) {
            return ::testing::AssertionFailure()
                   << "element m[" << i << "] is " << actual.m[i] << ", expected " << expected.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// Angles compared on the circle so that 359.9999 matches 0.
::testing::AssertionResult SameAngle(float actualDegrees, float expectedDegrees, float tol = 1e-3f) {
    // Positive when the actual angle lies past the expected one. For 359.9999 against 0 this gives
    // -0.0001 instead of a difference of almost 360.
    const float diff = Mathf::DeltaAngle(expectedDegrees, actualDegrees);
    if (std::fabs(diff) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actualDegrees << " is " << diff << " degrees from " << expectedDegrees;
}

// ---------------------------------------------------------------------------------------------------------
// Vectors

TEST(Vector3Test, ConstructionAndConversions) {
    EXPECT_EQ(Vector3().x, 0.0f);
    // The two-argument form leaves z at 0, just as the conversion from Vector2 does; the
    // conversion back drops z.
    EXPECT_EQ(Vector3(1, 2).z, 0.0f);
    const Vector3 fromV2(Vector2(3, 4));
    EXPECT_TRUE(Near(fromV2, {3, 4, 0}));
    const Vector2 dropped(Vector3(5, 6, 7));
    EXPECT_TRUE(Near(dropped, {5, 6}));

    Vector3 v(1, 2, 3);
    // Writing through the index must change the named member, which the read of v.y confirms.
    v[1] = 9;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v.y, 9.0f);
    EXPECT_EQ(v[2], 3.0f);
}

TEST(Vector3Test, ArithmeticOperators) {
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(v + Vector3(1, 1, 1), {2, 3, 4}));
    EXPECT_TRUE(Near(v - Vector3(1, 1, 1), {0, 1, 2}));
    EXPECT_TRUE(Near(-v, {-1, -2, -3}));
    EXPECT_TRUE(Near(2.0f * v, {2, 4, 6}));
    EXPECT_TRUE(Near(v * 2.0f, {2, 4, 6}));
    EXPECT_TRUE(Near(v / 2.0f, {0.5f, 1, 1.5f}));
    // From (1, 2, 3) the four steps give (2, 2, 3), (2, 1, 3), (4, 2, 6) and finally (1, 0.5,
    // 1.5).
    v += Vector3(1, 0, 0);
    v -= Vector3(0, 1, 0);
    v *= 2.0f;
    v /= 4.0f;
    EXPECT_TRUE(Near(v, {1, 0.5f, 1.5f}));
}

// The cases place the limit on the squared distance between 2.5e-11, still equal, and 4e-10, not
// equal. EXPECT_EQ on two Vector3 values is therefore a tolerant comparison too.
TEST(Vector3Test, EqualityIsApproximate) {
    struct Case {
        Vector3 a, b;
        bool equal;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},        {{1, 2, 3}, {1.000001f, 2, 3}, true}, // squared difference 1e-12
        {{1, 2, 3}, {1.0001f, 2, 3}, false},                                       // squared difference 1e-8
        {{0, 0, 0}, {0, 0, 5e-6f}, true},                                          // 2.5e-11
        {{0, 0, 0}, {0, 0, 2e-5f}, false},                                         // 4e-10
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << Str(c.a) << " vs " << Str(c.b);
        // Both operators are tested on each pair, so that one cannot change its tolerance without
        // the other.
        EXPECT_EQ(c.a != c.b, !c.equal) << Str(c.a) << " vs " << Str(c.b);
    }
}

// With x right, y up and z forward, right x up is forward and swapping the operands flips the
// sign. For (1, 2, 3) x (4, 5, 6): 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
TEST(Vector3Test, CrossUsesTheOrdinaryFormula) {
    struct Case {
        Vector3 a, b, expected;
    };
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), Vector3::forward()},
        {Vector3::up(), Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::right(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::back()},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
        {{1, 2, 3}, {2, 4, 6}, Vector3::zero()}, // parallel
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Vector3::Cross(c.a, c.b), c.expected)) << Str(c.a) << " x " << Str(c.b);
    }
}

// The cut-off lies between 1e-6, which gives zero, and 2e-5, which still gives a unit vector.
// Below it the result is exactly usable as "no direction" instead of a division by almost zero.
TEST(Vector3Test, NormalizingBelowThresholdGivesZero) {
    struct Case {
        Vector3 v, expected;
    };
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},     {{0, 0, -7}, {0, 0, -1}},
        {{2e-5f, 0, 0}, {1, 0, 0}}, // small but above the threshold still has a direction
        {{1e-6f, 0, 0}, Vector3::zero()}, {Vector3::zero(), Vector3::zero()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.v.normalized(), c.expected, 1e-6f)) << Str(c.v);
        Vector3 inPlace = c.v;
        // The in-place form must share the threshold and the result of normalized().
        inPlace.Normalize();
        EXPECT_TRUE(Near(inPlace, c.expected, 1e-6f)) << Str(c.v);
    }
    // 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).magnitude(), 13.0f);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).sqrMagnitude(), 169.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
}

// The last table row is zero because 1e-7 is too short to have a direction, although the vector is
// not exactly zero. The 135 degree row has a negative dot, -1/sqrt(2), which an angle folded into
// 0 to 90 would get wrong.
TEST(Vector3Test, AngleIsUnsignedDegreesAndZeroForZeroVectors) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90},
        {Vector3::forward(), {0, 0, 5}, 0},
        {Vector3::forward(), Vector3::back(), 180},
        {{1, 0, 0}, {1, 1, 0}, 45},
        {{1, 0, 0}, {-1, 1, 0}, 135},
        {Vector3::zero(), Vector3::up(), 0},
        {Vector3::up(), {0, 1e-7f, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-3f) << Str(c.from) << " " << Str(c.to);
    }
}

// The sign is that of the axis dotted with Cross(from, to), and the size is the full unsigned
// angle. For (1, 5, 1) the cross product with forward is (-5, 1, 0), positive along up. The angle
// is not measured in the plane of the axis, so it equals Vector3::Angle.
TEST(Vector3Test, SignedAngleTakesSignFromAxis) {
    struct Case {
        Vector3 from, to, axis;
        float expected;
    };
    const Case cases[] = {
        // Turning forward to right is a positive turn about up (the same turn as Euler(0, 90, 0)).
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90},
        {Vector3::right(), Vector3::forward(), Vector3::up(), -90},
        {Vector3::forward(), Vector3::right(), Vector3::down(), -90},
        {Vector3::forward(), {1, 5, 1}, Vector3::up(), Vector3::Angle(Vector3::forward(), {1, 5, 1})},
        {Vector3::zero(), Vector3::right(), Vector3::up(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f)
            << Str(c.from) << " " << Str(c.to);
    }
}

// At t = -1 and t = 2 the clamped form stays on the ends, while the unclamped one runs the same
// distance beyond them: (10, -10, 4) doubles to (20, -20, 8).
TEST(Vector3Test, LerpClampsTButUnclampedExtrapolates) {
    const Vector3 a(0, 0, 0);
    const Vector3 b(10, -10, 4);
    struct Case {
        float t;
        Vector3 clamped, unclamped;
    };
    const Case cases[] = {
        {-1, a, {-10, 10, -4}}, {0, a, a}, {0.25f, {2.5f, -2.5f, 1}, {2.5f, -2.5f, 1}}, {1, b, b},
        {2, b, {20, -20, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Vector3::Lerp(a, b, c.t), c.clamped)) << "t=" << c.t;
        EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, c.t), c.unclamped)) << "t=" << c.t;
    }
}

// The distance from the origin to (3, 4, 0) is 5, so a step of 2.5 goes half way, to (1.5, 2, 0).
// Once the step reaches the distance the target itself comes back.
TEST(Vector3Test, MoveTowardsStepsWithoutPassingTarget) {
    struct Case {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},  {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},   // exactly the distance
        {{0, 0, 0}, {3, 4, 0}, 100, {3, 4, 0}}, // never overshoots
        {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},   // already there
        {{0, 0, 0}, {10, 0, 0}, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Vector3::MoveTowards(c.current, c.target, c.maxDelta), c.expected))
            << Str(c.current) << " -> " << Str(c.target) << " by " << c.maxDelta;
    }
}

// The angle limit is in radians here, unlike the degrees of Angle and of
// Quaternion::RotateTowards. Direction and length have separate limits in one call.
TEST(Vector3Test, RotateTowardsTurnsDirectionAndMovesMagnitude) {
    const float s = std::sqrt(0.5f);
    // Turn by 45 degrees, magnitude held.
    EXPECT_TRUE(
        Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), Mathf::PI / 4, 0), {s, 0, s}));
    // Enough angle to arrive; magnitude 1 -> 3 limited to 1 per step.
    EXPECT_TRUE(
        Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, Mathf::PI, 1), {2, 0, 0}));
    // A magnitude step larger than the difference stops at the target magnitude.
    EXPECT_TRUE(Near(Vector3::RotateTowards({0, 0, 2}, {0, 0, 1}, 1, 10), {0, 0, 1}));

    // Opposite vectors: any perpendicular turn will do, but it must be a real quarter turn.
    const Vector3 halfway = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), Mathf::PI / 2, 0);
    // The turn must go through a perpendicular, not shrink through zero as a straight blend of two
    // opposite vectors would.
    EXPECT_NEAR(halfway.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(halfway, Vector3::forward()), 0.0f, 1e-5f);

    // No direction to turn from: behaves like MoveTowards.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::zero(), {0, 0, 5}, 0.1f, 1), {0, 0, 1}));
    // With a zero target there is no direction to turn to, so only the length changes: 5 - 1 = 4.
    EXPECT_TRUE(Near(Vector3::RotateTowards({0, 0, 5}, Vector3::zero(), 0.1f, 1), {0, 0, 4}));
}

// Projection divides by the squared length of the normal, so that length cancels out: onto (1, 1,
// 0) it is (1 + 2) / 2 = 1.5 on each axis. A zero normal projects to zero, and removing that
// projection leaves v unchanged.
TEST(Vector3Test, ProjectionAndReflection) {
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Vector3::Project(v, {0, 5, 0}), {0, 2, 0})); // normal need not be unit
    EXPECT_TRUE(Near(Vector3::Project(v, {1, 1, 0}), {1.5f, 1.5f, 0}));
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::zero()), v));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
    // Reflection about a normal pointing either way is the same: v - 2 * dot * n = (0, 0, 2) - 2 *
    // (-2) * (0, 0, -1) = (0, 0, -2).
    EXPECT_TRUE(Near(Vector3::Reflect({0, 0, 2}, Vector3::back()), {0, 0, -2}));
}

TEST(Vector3Test, ClampMagnitudeScaleMinMax) {
    // The length is 50, so each component is scaled by 5 / 50. A shorter vector is left alone, as
    // the next line shows.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 3, 4}, 10), {0, 3, 4}));
    // A negative limit acts as zero; scaling by it would turn the vector around instead.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 3, 4}, -1), Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {-1, 0, 2}), {-1, 0, 6}));
    EXPECT_TRUE(Near(Vector3::Min({1, 5, -3}, {2, -5, 0}), {1, -5, -3}));
    EXPECT_TRUE(Near(Vector3::Max({1, 5, -3}, {2, -5, 0}), {2, 5, 0}));
}

// The position along the segment is clamped to its ends, so x = -4 gives a and x = 14 gives b.
// When both ends coincide there is no direction to divide by, and that single point is returned.
TEST(Vector3Test, ClosestPointOnSegmentClampsToEnds) {
    const Vector3 a(0, 0, 0);
    const Vector3 b(10, 0, 0);
    struct Case {
        Vector3 point, a, b, expected;
    };
    const Case cases[] = {
        {{5, 3, 0}, a, b, {5, 0, 0}},
        {{-4, 2, 1}, a, b, a},
        {{14, -2, 0}, a, b, b},
        {{3, 3, 3}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, // degenerate segment
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Vector3::ClosestPointOnSegment(c.point, c.a, c.b), c.expected)) << Str(c.point);
    }
    // The line version does not clamp, and the direction's length does not matter.
    EXPECT_TRUE(Near(Vector3::ClosestPointOnLine({14, -2, 0}, {1, 0, 0}, {7, 0, 0}), {14, 0, 0}));
    // The direction's sign does not matter either: along (-1, 0, 0) the parameter and the
    // direction both flip, and the result stays at x = -4.
    EXPECT_TRUE(Near(Vector3::ClosestPointOnLine({-4, 2, 0}, {1, 0, 0}, {-1, 0, 0}), {-4, 0, 0}));
    // Without a direction the line shrinks to its given point.
    EXPECT_TRUE(Near(Vector3::ClosestPointOnLine({3, 3, 3}, {1, 2, 3}, Vector3::zero()), {1, 2, 3}));
}

TEST(Vector3Test, SmoothDampConvergesWithoutOvershoot) {
    const Vector3 start(0, 0, 0);
    const Vector3 target(3, -4, 12);
    Vector3 current = start;
    // Passed by reference and updated by SmoothDamp, so the same variable has to be handed back at
    // each step; a fresh one would restart the motion from rest.
    Vector3 velocity;
    float previousDistance = Vector3::Distance(current, target);
    for (int i = 0; i < 600; ++i) {
        current = Vector3::SmoothDamp(current, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        const float distance = Vector3::Distance(current, target);
        // The small slack allows for rounding once the point has practically arrived.
        ASSERT_LE(distance, previousDistance + 1e-5f) << "step " << i;
        // The dot with the starting direction turns negative as soon as the point is beyond the
        // target, which the distance alone would not reveal.
        ASSERT_GE(Vector3::Dot(target - start, target - current), -1e-4f)
            << "passed the target at step " << i;
        previousDistance = distance;
    }
    EXPECT_TRUE(Near(current, target, 1e-3f));
}

TEST(Vector3Test, SmoothDampMaxSpeedLimitsTheWholeVector) {
    // Diagonal motion: a per-axis limit would allow sqrt(3) times the speed.
    const Vector3 target(100, 100, 100);
    const float maxSpeed = 5.0f;
    const float dt = 1.0f / 60.0f;
    Vector3 current;
    Vector3 velocity;
    float fastest = 0.0f;
    // At 5 units a second, 10 s cover about 50 of the 173 units to the target, so the limit stays
    // in force for the whole run.
    for (int i = 0; i < 600; ++i) {
        const Vector3 next = Vector3::SmoothDamp(current, target, velocity, 0.2f, maxSpeed, dt);
        // Speed is taken from the actual displacement, not from the velocity variable, so it
        // reflects what a caller would see.
        fastest = Mathf::Max(fastest, Vector3::Distance(next, current) / dt);
        current = next;
    }
    EXPECT_LE(fastest, maxSpeed * 1.01f);
    // Guards the other side: an implementation that barely moved would pass the upper bound alone.
    EXPECT_GE(fastest, maxSpeed * 0.9f); // and it does travel at about the limit
}

TEST(Vector2Test, BasicsAndDirectionHelpers) {
    EXPECT_TRUE(Near(Vector2(3, 4).normalized(), {0.6f, 0.8f}));
    EXPECT_TRUE(Near(Vector2(1e-6f, 0).normalized(), Vector2::zero()));
    Vector2 v(0, -2);
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector2::down()));
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5.0f);
    // 1 * 3 + 2 * (-4) = -5.
    EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, -4}), -5.0f);
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000001f, 2));
    EXPECT_TRUE(Vector2(1, 2) != Vector2(1.001f, 2));

    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2::down()), 90.0f, 1e-4f); // unsigned
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), {-1, 0}), 180.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);

    // A quarter turn that maps (x, y) to (-y, x): right becomes up, and up becomes left.
    EXPECT_TRUE(Near(Vector2::Perpendicular(Vector2::right()), Vector2::up())); // counter-clockwise
    EXPECT_TRUE(Near(Vector2::Perpendicular(Vector2::up()), Vector2::left()));
    EXPECT_TRUE(Near(Vector2::Scale({2, 3}, {4, -1}), {8, -3}));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({30, 40}, 5), {3, 4}));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({3, 4}, 6), {3, 4}));
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), {1.5f, 2}));
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {3, 4}, 50), {3, 4}));
    // t = 2 is clamped to the end here, while the unclamped call below doubles the distance.
    EXPECT_TRUE(Near(Vector2::Lerp({0, 0}, {2, 4}, 2), {2, 4}));
    EXPECT_TRUE(Near(Vector2::LerpUnclamped({0, 0}, {2, 4}, 2), {4, 8}));
}

// ---------------------------------------------------------------------------------------------------------
// Mathf

TEST(MathfTest, SignTreatsZeroAsPositive) {
    struct Case {
        float f, expected;
    };
    const Case cases[] = {{0.0f, 1}, {-0.0f, 1}, {3.5f, 1}, {-1e-30f, -1}, {-7, -1}, {Mathf::Infinity, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Sign(c.f), c.expected) << c.f;
    }
}

// 0.49999997 and 8388609 catch rounding done by adding 0.5 and taking the floor. For the first,
// the sum rounds up to 1 in float. The second is above 2^23, where floats have no fraction left
// and must come back unchanged.
TEST(MathfTest, RoundingHalvesGoToEven) {
    struct Case {
        float f, expected;
    };
    const Case cases[] = {
        {0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {3.5f, 4},   {-0.5f, 0},       {-1.5f, -2},
        {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.49999997f, 0}, {8388609.0f, 8388609.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.f), c.expected) << c.f;
        // The integer form must break ties the same way, so 2.5 gives 2 and 3.5 gives 4.
        EXPECT_EQ(Mathf::RoundToInt(c.f), static_cast<int>(c.expected)) << c.f;
    }
}

// Negative values tell floor from plain truncation: -0.1 floors to -1, while a cast to int would
// give 0.
TEST(MathfTest, FloorAndCeilToInt) {
    struct Case {
        float f;
        int floor, ceil;
    };
    const Case cases[] = {{1.5f, 1, 2}, {-1.5f, -2, -1}, {-0.1f, -1, 0}, {3.0f, 3, 3}, {-3.0f, -3, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::FloorToInt(c.f), c.floor) << c.f;
        EXPECT_EQ(Mathf::CeilToInt(c.f), c.ceil) << c.f;
    }
    // Out of range saturates instead of being undefined.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), std::numeric_limits<int>::min());
    // NaN has no nearest integer and maps to 0, since converting it to int directly is undefined
    // in C++.
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, ClampLerpAndInverseLerp) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    // The integer overload is exercised with the same limits as the float one.
    EXPECT_EQ(Mathf::Clamp(7, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Min(2, -3), -3);
    EXPECT_EQ(Mathf::Max(2.5f, -3.0f), 2.5f);
    EXPECT_EQ(Mathf::Abs(-4), 4);
    EXPECT_EQ(Mathf::Abs(-4.5f), 4.5f);

    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 2), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    // A range may run downwards: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // Equal ends would divide by zero. The answer is 0 by rule, even for a value that lies
    // outside, as in the next line.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 9), 0.0f);
}

// The result lies in [0, length) for negative t too: -4.5 with length 3 is -4.5 + 2 * 3 = 1.5. A
// length of 0 gives 0 instead of a division by zero.
TEST(MathfTest, RepeatWrapsIntoRange) {
    struct Case {
        float t, length, expected;
    };
    const Case cases[] = {
        {5, 3, 2},     {3, 3, 0},        {0, 3, 0},       {-1, 3, 2},
        {-3, 3, 0},    {-4.5f, 3, 1.5f}, {7.5f, 2.5f, 0}, {-0.5f, 360, 359.5f},
        {725, 360, 5}, {4, 0, 0},
    };
    for (const Case& c : cases) {
        const float r = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.expected, 1e-4f) << "Repeat(" << c.t << ", " << c.length << ")";
    }
    // Rounding must never produce the length itself.
    for (const float t : {-1e-6f, -1e-8f, 359.99997f, -359.99997f, 1e-8f}) {
        // For t = -1e-8, adding 360 rounds to exactly 360 in float, which is outside the half-open
        // range. Callers that index or compare with the length depend on the strict bound.
        const float r = Mathf::Repeat(t, 360);
        EXPECT_GE(r, 0.0f) << t;
        EXPECT_LT(r, 360.0f) << t;
    }
}

// The pattern has a period of 2 * length, and its second half runs back down. With length 3, t = 4
// gives 3 - (4 - 3) = 2, and t = -4 is the same as t = 2.
TEST(MathfTest, PingPongBouncesBetweenZeroAndLength) {
    struct Case {
        float t, length, expected;
    };
    const Case cases[] = {
        {0, 3, 0}, {1, 3, 1}, {3, 3, 3}, {4, 3, 2}, {6, 3, 0}, {7.5f, 3, 1.5f}, {-1, 3, 1}, {-4, 3, 2},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.expected, 1e-5f)
            << "PingPong(" << c.t << ", " << c.length << ")";
    }
}

// The result lies in (-180, 180]. A half turn is ambiguous and comes out as +180 from either side,
// so both 0 to 180 and 0 to -180 give 180, while 181 becomes -179.
TEST(MathfTest, DeltaAngleIsShortestSignedDifference) {
    struct Case {
        float current, target, expected;
    };
    const Case cases[] = {
        {10, 30, 20},   {30, 10, -20},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, 180},
        {0, -180, 180}, {0, 181, -179}, {0, 540, 180}, {-720, 90, 90}, {-10, 10, 20}, {45, 45, 0},
    };
    for (const Case& c : cases) {
        const float d = Mathf::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.expected, 1e-4f) << "DeltaAngle(" << c.current << ", " << c.target << ")";
        // Strict below and inclusive above, matching the choice of +180 for a half turn.
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

// Each call adds part of the shortest difference to the start and does not wrap the sum. From 350
// to 10 the difference is +20, so half way is 360, and a full step from 10 towards 350 ends at
// -10.
TEST(MathfTest, AngleInterpolationGoesTheShortWayRound) {
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f); // not 180
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2), 350.0f - 360.0f, 1e-4f); // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The allowed 30 degrees exceed the 20 that remain, so the target itself comes back: 10, not
    // 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
}

TEST(MathfTest, MoveTowardsAndSmoothStep) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // The step limit is a size without a sign, so it works downwards as well.
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 2, 3), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(5, 5, 1), 5.0f);

    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 0.5f), 15.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, -1), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 2), 20.0f);
    // Close to the start the curve grows with about 3 * t * t, here 2.98e-4, far below the t of a
    // straight line. That is what makes the start flat.
    EXPECT_LT(Mathf::SmoothStep(0, 1, 0.01f), 0.01f * 0.01f * 3.01f); // flat start
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
}

// Both signs are run because overshoot has to be caught from either side. 600 steps of 1/60 s are
// 10 s, forty times the smoothing time, which leaves ample time to settle.
TEST(MathfTest, SmoothDampConvergesMonotonicallyInBothDirections) {
    for (const float target : {10.0f, -10.0f}) {
        float current = 0.0f;
        float velocity = 0.0f;
        float previous = current;
        for (int i = 0; i < 600; ++i) {
            current = Mathf::SmoothDamp(current, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
            if (target > 0) {
                // No slack here: each step must move towards the target or stay, and may not pass
                // it even by rounding.
                ASSERT_GE(current, previous) << "step " << i;
                ASSERT_LE(current, target) << "overshoot at step " << i;
            } else {
                ASSERT_LE(current, previous) << "step " << i;
                ASSERT_GE(current, target) << "overshoot at step " << i;
            }
            previous = current;
        }
        EXPECT_NEAR(current, target, 1e-3f);
        // The velocity has to die away as well, or the next call with a new target would start
        // with a jerk.
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
    const float maxSpeed = 4.0f;
    const float dt = 1.0f / 60.0f;
    float current = 0.0f;
    float velocity = 0.0f;
    int steps = 0;
    float fastest = 0.0f;
    // The step cap ends the loop if the value ever stops advancing, so a fault shows up as a
    // failed check and not as a hang.
    while (current < 100.0f - 1e-3f && steps < 100000) {
        const float next = Mathf::SmoothDamp(current, 100.0f, velocity, 0.1f, maxSpeed, dt);
        fastest = Mathf::Max(fastest, (next - current) / dt);
        current = next;
        ++steps;
    }
    EXPECT_LE(fastest, maxSpeed * 1.01f);
    // 100 units at 4 a second need at least 25 s, so a shorter run would mean that the limit was
    // broken somewhere.
    EXPECT_GE(steps * dt, 100.0f / maxSpeed);
}

TEST(MathfTest, SmoothDampEdgeCases) {
    // No time passes: nothing moves, velocity is kept.
    float velocity = 2.0f;
    // With a time step of 0 the change divided by the time step is not defined, so the call has to
    // leave both the value and the velocity alone.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.0f);

    // A large velocity towards the target would carry it past; it stops there with zero velocity.
    velocity = 1000.0f;
    // Exact equality is intended: on overshoot the target itself is returned, not a value close to
    // it.
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.3f, Mathf::Infinity, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    // A zero smooth time is clamped rather than dividing by zero.
    velocity = 0.0f;
    const float r = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.0f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_TRUE(std::isfinite(velocity));
}

// The tolerance grows with the larger value: a difference of 0.5 is accepted at 1e6, but 1e-5 is
// not at 1. Around zero it shrinks to a few of the smallest floats, so even 1e-40 differs from 0
// and comparing a computed value with zero rarely succeeds.
TEST(MathfTest, Approximately) {
    struct Case {
        float a, b;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false}, {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2, false},    {0.0f, 0.0f, true},      {0.0f, 5e-45f, true},
        {0.0f, 1e-40f, false},      {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
    }
}

TEST(MathfTest, PerlinNoiseIsDeterministicSmoothAndCentredOnLattice) {
    for (const auto& [x, y] :
         std::vector<std::pair<float, float>>{{0, 0}, {3, 7}, {-5, 2}, {-1, -1}, {1000, -20}}) {
        // Gradient noise is zero at whole coordinates and is shifted to the middle of its range,
        // so lattice points give 0.5 for negative and large coordinates too. Sampling at whole
        // numbers therefore yields a constant.
        EXPECT_FLOAT_EQ(Mathf::PerlinNoise(x, y), 0.5f) << x << ", " << y;
    }
    // They start at the opposite ends of the range, so that the first sample replaces both.
    float lo = 1.0f;
    float hi = 0.0f;
    // The uneven step sizes make the samples fall at different places within the cells instead of
    // repeating the same few offsets.
    for (float x = -10.0f; x < 10.0f; x += 0.37f) {
        for (float y = -10.0f; y < 10.0f; y += 0.41f) {
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
            // The bounds leave 0.01 of slack, so a caller that needs a strict 0 to 1 has to clamp.
            ASSERT_GE(n, -0.01f) << x << ", " << y;
            ASSERT_LE(n, 1.01f) << x << ", " << y;
            // A small move in x must give a small change, also where it crosses from one cell into
            // the next.
            ASSERT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 0.01f) << "not continuous at " << x << ", " << y;
            lo = Mathf::Min(lo, n);
            hi = Mathf::Max(hi, n);
        }
    }
    EXPECT_LT(lo, 0.3f); // it actually varies
    EXPECT_GT(hi, 0.7f);
}

TEST(MathfTest, PerlinNoiseOverrideAndRestore) {
    const float builtIn = Mathf::PerlinNoise(0.3f, 0.6f);
    // The override is global and would change the noise for every later test in the process, so it
    // is removed before the test ends.
    Mathf::SetPerlinNoiseOverride([](float x, float y) { return x + y; });
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(0.25f, 0.5f), 0.75f);
    // An empty function brings the built-in noise back; the exact comparison below confirms that
    // nothing else changed.
    Mathf::SetPerlinNoiseOverride({});
    EXPECT_EQ(Mathf::PerlinNoise(0.3f, 0.6f), builtIn);
}

// ---------------------------------------------------------------------------------------------------------
// Quaternion

TEST(QuaternionTest, DefaultIsIdentity) {
    const Quaternion q{};
    // Value initialisation yields w = 1 and not four zeros. A default quaternion can therefore be
    // used as a rotation at once.
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_TRUE(SameRotation(q, Quaternion::identity()));
    EXPECT_TRUE(Near(q * Vector3(1, 2, 3), {1, 2, 3}));
}

// These fix the sign conventions: a positive turn about y takes forward to right, a positive turn
// about x takes forward down, and a positive turn about z takes right to up.
TEST(QuaternionTest, SingleAxisEulerRotations) {
    struct Case {
        Vector3 euler, v, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 180}, Vector3::up(), Vector3::down()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.v, c.expected)) << "Euler" << Str(c.euler);
    }
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, v, expected;
    };
    // Each case gives a different answer under any other order.
    const Case cases[] = {
        {{90, 90, 0}, Vector3::up(), Vector3::right()},      // x: up -> forward, then y: forward -> right
        {{90, 0, 90}, Vector3::right(), Vector3::forward()}, // z: right -> up, then x: up -> forward
        {{0, 90, 90}, Vector3::right(), Vector3::up()},      // z: right -> up, then y leaves up alone
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.v, c.expected)) << "Euler" << Str(c.euler);
    }
    // The right-hand factor acts first, so reading from right to left gives z, x, y. Euler takes
    // its arguments as x, y, z, hence 25, -40, 70.
    const Quaternion composed = Quaternion::AngleAxis(-40, Vector3::up()) *
                                Quaternion::AngleAxis(25, Vector3::right()) *
                                Quaternion::AngleAxis(70, Vector3::forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(25, -40, 70), composed));
}

TEST(QuaternionTest, ProductAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up());
    const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right());
    // pitch: up -> forward, then yaw: forward -> right.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::up(), Vector3::right()));
    // In the other order yaw comes first and leaves up where it is, then pitch takes it to
    // forward, so the two products differ.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::up(), Vector3::forward()));
    const Vector3 v(0.3f, -2, 5);
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
}

// The inputs keep x between -90 and 90, where the three angles are unique and can be compared one
// by one. Results are reported from 0 up to 360: -30 comes back as 330, and 720.5 as 0.5.
TEST(QuaternionTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},
        {{-30, 45, 170}, {330, 45, 170}}, {{45, -120, -60}, {45, 240, 300}},
        {{89, 10, 20}, {89, 10, 20}},     {{-89.5f, 200, 5}, {270.5f, 200, 5}},
        {{0, 359, 0}, {0, 359, 0}},       {{0, 0, 720.5f}, {0, 0, 0.5f}},
        {{5, 180, 180}, {5, 180, 180}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(SameAngle(e.x, c.expected.x)) << "Euler" << Str(c.in) << " -> " << Str(e);
        EXPECT_TRUE(SameAngle(e.y, c.expected.y)) << "Euler" << Str(c.in) << " -> " << Str(e);
        EXPECT_TRUE(SameAngle(e.z, c.expected.z)) << "Euler" << Str(c.in) << " -> " << Str(e);
    }
}

// Steps of 37.5 from -180 never land on x = 90 or -90; those two poles have a test of their own
// below.
TEST(QuaternionTest, EulerAnglesReproduceAnyRotationWithinRange) {
    // Beyond x = +-90 the angles differ from the input but must describe the same rotation.
    for (float x = -180; x <= 180; x += 37.5f) {
        for (float y = -180; y <= 180; y += 41) {
            for (float z = -180; z <= 180; z += 53) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                for (int i = 0; i < 3; ++i) {
                    ASSERT_GE(e[i], 0.0f) << Str(e);
                    // 360 itself is excluded, so a tiny negative angle must not be rounded up to
                    // it when it is wrapped.
                    ASSERT_LT(e[i], 360.0f) << Str(e);
                }
                // The angles are turned back into a quaternion and compared as rotations, because
                // many angle triples describe the same one.
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q))
                    << "Euler(" << x << ", " << y << ", " << z << ")";
            }
        }
    }
}

// At x = 90 or -90 the y and z turns share one axis, so only their combination is determined. The
// test therefore compares x and the resulting rotation, and leaves y and z alone.
TEST(QuaternionTest, EulerAnglesAtGimbalLock) {
    for (const Vector3 in : {Vector3(90, 30, 40), Vector3(-90, 30, 40), Vector3(90, 0, 0),
                             Vector3(-90, -170, 100), Vector3(89.99f, 10, 20)}) {
        const Quaternion q = Quaternion::Euler(in);
        const Vector3 e = q.eulerAngles();
        ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z)) << Str(in);
        // The tolerance is wider than elsewhere because the sine is flat near 90 degrees: a
        // rounding error in it becomes a much larger error in the angle.
        EXPECT_TRUE(SameAngle(e.x, in.x, 0.05f)) << Str(in) << " -> " << Str(e);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << Str(in) << " -> " << Str(e);
    }
}

// ToAngleAxis reports at most a half turn, so 270 about up comes back as 90 about down. An angle
// of 0 has no axis of its own and reports right.
TEST(QuaternionTest, AngleAxisRoundTrip) {
    struct Case {
        float angle;
        Vector3 axis;
        float expectedAngle;
        Vector3 expectedAxis;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {120, {1, 1, 0}, 120, {s, s, 0}},
        {270, Vector3::up(), 90, Vector3::down()}, // reported the short way round
        {-45, Vector3::forward(), 45, Vector3::back()},
        {0, Vector3::up(), 0, Vector3::right()},
        {90, Vector3::zero(), 0, Vector3::right()}, // no axis: identity
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::AngleAxis(c.angle, c.axis);
        EXPECT_TRUE(IsUnit(q));
        // Starts at a value that the function cannot return, so a call that leaves it unwritten
        // would fail.
        float angle = -1;
        Vector3 axis;
        q.ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.expectedAngle, 1e-3f) << c.angle << " about " << Str(c.axis);
        EXPECT_TRUE(Near(axis, c.expectedAxis)) << c.angle << " about " << Str(c.axis);
    }
    // The axis is normalised inside, so its length of 3 does not affect the angle.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 3, 0}) * Vector3::forward(), Vector3::right()));
}

// The forward direction is met exactly, while up is only a hint: the real up is the requested one
// with its part along forward removed. The row with up set to right shows that the hint need not
// be the world's up.
TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpUp) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::up()},    {Vector3::right(), Vector3::up()},
        {Vector3::back(), Vector3::up()},       {{1, 2, 3}, Vector3::up()},
        {{0, -1, 0.2f}, Vector3::up()},         {{-4, 0.5f, -2}, {0, 7, 1}}, // unnormalised, slanted up
        {Vector3::forward(), Vector3::right()},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.normalized();
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * Vector3::forward(), f)) << Str(c.forward);
        const Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(up, f), 0.0f, 1e-4f) << Str(c.forward);
        // Up lies in the plane of forward and the requested up, on its side.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(f, c.up)), 0.0f, 1e-4f) << Str(c.forward);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f) << Str(c.forward);
        // The right axis is Cross(up, forward). The other order would give a mirrored frame that
        // no rotation can produce.
        EXPECT_TRUE(Near(q * Vector3::right(), Vector3::Cross(c.up, f).normalized())) << Str(c.forward);
    }
    // Rotation of a known orientation.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    // Looking straight ahead with up set to right is a pure roll: -90 about z takes up to right.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::Euler(0, 0, -90)));
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    // A forward vector below the normalising threshold counts as no direction, the same as zero.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1e-7f, 0, 0}), Quaternion::identity()));

    struct Case {
        Vector3 forward, up;
    };
    // With up parallel to forward, opposite to it, or zero, the cross product vanishes and gives
    // no right axis. The roll is then free, so only the forward direction and unit length are
    // required.
    const Case parallel[] = {
        {Vector3::up(), Vector3::up()},
        {{0, 5, 0}, Vector3::up()},
        {Vector3::down(), Vector3::up()},
        {Vector3::right(), {-2, 0, 0}},
        {{1, 2, 3}, {2, 4, 6}},
        {Vector3::forward(), Vector3::zero()},
        {Vector3::back(), Vector3::forward()},
    };
    for (const Case& c : parallel) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q)) << Str(c.forward) << " up " << Str(c.up);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized()))
            << Str(c.forward) << " up " << Str(c.up);
    }
}

// For opposite vectors the cross product is zero and any perpendicular axis will do, so the table
// checks the turn of 180 degrees and not its axis. The nearly opposite row, 1e-4 radians short of
// that, covers the change from one method to the other.
TEST(QuaternionTest, FromToRotationMapsFromOntoTo) {
    struct Case {
        Vector3 from, to;
        float expectedAngle;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90},
        {{1, 2, 3}, {-2, 0, 1}, Vector3::Angle({1, 2, 3}, {-2, 0, 1})},
        {{0, 0, 2}, {0, 0, 9}, 0},
        {Vector3::forward(), Vector3::back(), 180},
        {Vector3::up(), {0, -3, 0}, 180},
        {Vector3::right(), Vector3::left(), 180},
        {{1, 1, 1}, {-1, -1, -1}, 180},
        {Vector3::forward(), {1e-4f, 0, -1}, 180 - 1e-4f * Mathf::Rad2Deg}, // nearly opposite
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(IsUnit(q));
        // The vectors are normalised because a rotation cannot change length; (0, 0, 2) to (0, 0,
        // 9) is therefore no turn at all.
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-3f))
            << Str(c.from) << " -> " << Str(c.to);
        // The angle shows that the shortest rotation was chosen, which the mapping of a single
        // vector cannot prove.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), c.expectedAngle, 0.2f) << Str(c.from);
    }
    // Without a direction to start from there is nothing to turn, so the result is the identity.
    EXPECT_TRUE(
        SameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));
}

TEST(QuaternionTest, AngleDotAndEquality) {
    const Quaternion q = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(-90, Vector3::up())), 180.0f, 1e-3f);
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f); // same rotation
    EXPECT_TRUE(q == negated);
    // A turn of 0.01 degrees changes the dot by only about 4e-9, less than a float can show near
    // 1. Angle therefore reports 0 and == holds; one full degree is told apart.
    EXPECT_EQ(Quaternion::Angle(q, Quaternion::AngleAxis(90.01f, Vector3::up())), 0.0f);
    EXPECT_TRUE(q == Quaternion::AngleAxis(90.01f, Vector3::up()));
    EXPECT_TRUE(q != Quaternion::AngleAxis(91, Vector3::up()));
    // The dot is the cosine of half the angle, and the cosine of 45 degrees is sqrt(0.5).
    EXPECT_FLOAT_EQ(Quaternion::Dot(Quaternion::identity(), q), std::sqrt(0.5f));
}

TEST(QuaternionTest, InverseUndoesRotation) {
    const Quaternion q = Quaternion::Euler(30, -70, 110);
    const Vector3 v(1, -2, 0.5f);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    // Non-unit quaternions are inverted properly, not just conjugated.
    const Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    const Quaternion product = scaled * Quaternion::Inverse(scaled);
    // The doubled quaternion has a squared norm of 4, so a mere conjugate would leave w = 4 here.
    // The inverse has to divide by that norm.
    EXPECT_NEAR(product.w, 1.0f, 1e-5f);
    EXPECT_TRUE(Near({product.x, product.y, product.z}, Vector3::zero(), 1e-5f));
}

// b and -b are the same rotation but lie on opposite sides of the sphere. The path must flip the
// sign when the dot is negative, or the midpoint with minusB would miss 45 degrees.
TEST(QuaternionTest, SlerpFollowsTheShortArc) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    const Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, minusB, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a));
    // The unclamped form carries on at the same rate: twice 90 degrees is 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::AngleAxis(180, Vector3::up())));
    // Nearly identical inputs take the linear path without dividing by ~0.
    const Quaternion c = Quaternion::AngleAxis(0.01f, Vector3::up());
    EXPECT_TRUE(IsUnit(Quaternion::Slerp(a, c, 0.5f)));
}

TEST(QuaternionTest, LerpNegatesOnlyForNegativeDot) {
    const Quaternion a = Quaternion::identity();
    // Dot exactly 0 (a half turn about x): interpolate towards b as given, giving +90 about x.
    const Quaternion halfTurn{1, 0, 0, 0};
    const Quaternion mid = Quaternion::Lerp(a, halfTurn, 0.5f);
    EXPECT_TRUE(IsUnit(mid));
    // The normalised midpoint of (0, 0, 0, 1) and (1, 0, 0, 0) is +90 about x, which takes up to
    // forward. If a dot of 0 were flipped as well, the turn would be -90 and up would go back.
    EXPECT_TRUE(Near(mid * Vector3::up(), Vector3::forward()));

    // Negative dot: b is flipped so the path is the short one.
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::right());
    const Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, minusB, 0.5f), Quaternion::AngleAxis(45, Vector3::right())));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::right())));
    // t = 3 is clamped to 1, so the end rotation comes back.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 3), b));
}

// The limit is in degrees. A limit beyond the remaining 90 degrees stops at the target, and equal
// rotations must not divide by a zero angle.
TEST(QuaternionTest, RotateTowardsLimitsTheStep) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::AngleAxis(90, Vector3::forward());
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::AngleAxis(30, Vector3::forward())));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5), to));
}

// ---------------------------------------------------------------------------------------------------------
// Matrix4x4

TEST(Matrix4x4Test, DefaultIsIdentityAndStorageIsColumnMajor) {
    Matrix4x4 m;
    EXPECT_TRUE(MatrixNear(m, Matrix4x4::identity()));
    m(0, 3) = 7; // row 0, column 3: translation x
    // Element (row, column) is stored at column * 4 + row, so (0, 3) is index 3 * 4 + 0 = 12. Code
    // that reads m directly relies on this layout.
    EXPECT_EQ(m.m[12], 7.0f);
    EXPECT_TRUE(Near(m.GetPosition(), {7, 0, 0}));
    EXPECT_TRUE(Near(m.MultiplyPoint({1, 1, 1}), {8, 1, 1}));
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    const Vector3 position(1, 2, 3);
    const Quaternion rotation = Quaternion::Euler(20, 45, -10);
    const Vector3 scale(2, 3, 0.5f);
    const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    const Vector3 p(0.5f, -1, 4);
    // The expected point is built step by step in the order the matrix must apply: scale, rotate,
    // then shift.
    const Vector3 expected = rotation * Vector3::Scale(p, scale) + position;
    EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
    // A vector is a direction with length, so the translation is left out but the scale is kept.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(p, scale)));
    EXPECT_TRUE(Near(m.GetPosition(), position));
    // The determinant is the product of the scales, 2 * 3 * 0.5 = 3, since rotation and
    // translation do not change volume.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
}

TEST(Matrix4x4Test, ProductComposesTransforms) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1});
    const Matrix4x4 b = Matrix4x4::TRS({0, 0, 5}, Quaternion::identity(), {2, 2, 2});
    const Vector3 p(1, 1, 1);
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p))));
    // b scales by 2 and adds 5 to z. Yaw 90 then takes (2, 2, 7) to (7, 2, -2), and adding 1 to x
    // gives 8.
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), {8, 2, -2})); // b first: (2, 2, 7), then yaw 90 and shift x
}

TEST(Matrix4x4Test, InverseTimesMatrixIsIdentity) {
    const Matrix4x4 trs = Matrix4x4::TRS({4, -3, 10}, Quaternion::Euler(35, -120, 60), {2, 0.5f, 3});
    // Both orders are checked because a wrong inverse can look right on one side within the
    // tolerance.
    EXPECT_TRUE(MatrixNear(trs.inverse() * trs, Matrix4x4::identity()));
    EXPECT_TRUE(MatrixNear(trs * trs.inverse(), Matrix4x4::identity()));

    Matrix4x4 general; // no structure at all, including a non-trivial bottom row
    // Storage is by column, so the bottom row is made of elements 3, 7, 11 and 15: 3, 0, 1, 5. An
    // inverse that assumed a bottom row of 0, 0, 0, 1 would fail.
    const float values[16] = {2, 1, 0, 3, -1, 4, 2, 0, 0.5f, 0, 3, 1, 1, 2, -1, 5};
    for (int i = 0; i < 16; ++i) {
        general.m[i] = values[i];
    }
    EXPECT_TRUE(MatrixNear(general.inverse() * general, Matrix4x4::identity()));
    EXPECT_TRUE(MatrixNear(general * general.inverse(), Matrix4x4::identity()));

    // A perspective matrix also has a bottom row unlike that of an affine matrix.
    const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    EXPECT_TRUE(MatrixNear(projection.inverse() * projection, Matrix4x4::identity()));
}

// A scale of 0 on one axis flattens space and cannot be undone. The answer is an all-zero matrix,
// compared without tolerance, instead of infinities from dividing by the determinant.
TEST(Matrix4x4Test, SingularMatrixHasZeroInverse) {
    const Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_TRUE(MatrixNear(flat.inverse(), Matrix4x4::zero(), 0.0f));
}

TEST(Matrix4x4Test, RowsColumnsAndTranspose) {
    Matrix4x4 m;
    m.SetColumn(1, {1, 2, 3, 4});
    m.SetRow(3, {5, 6, 7, 8});
    // SetRow(3) runs second and overwrites the element shared by column 1 and row 3, so 4 becomes
    // 6.
    EXPECT_EQ(m.GetColumn(1), Vector4(1, 2, 3, 6)); // the row write crossed the column
    EXPECT_EQ(m.GetRow(3), Vector4(5, 6, 7, 8));
    EXPECT_EQ(m(2, 1), 3.0f);
    const Matrix4x4 t = m.transpose();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.GetRow(i), m.GetColumn(i)) << i;
    }
    EXPECT_TRUE(MatrixNear(t.transpose(), m, 0.0f));
}

// The camera looks along +z. After the divide by w, the near plane lies at -1, the far plane at 1,
// and the frustum's sides at -1 and 1.
TEST(Matrix4x4Test, PerspectiveMapsFrustumToClipCube) {
    struct Case {
        float fov, aspect, zNear, zFar;
    };
    const Case cases[] = {{60, 16.0f / 9.0f, 0.3f, 1000}, {90, 1, 1, 10}, {30, 0.5f, 0.01f, 50}};
    for (const Case& c : cases) {
        const Matrix4x4 p = Matrix4x4::Perspective(c.fov, c.aspect, c.zNear, c.zFar);
        // Half the height of the view at depth 1. The field of view is vertical, so the width
        // comes from the aspect ratio, and both grow in proportion to depth.
        const float halfHeight = std::tan(c.fov * 0.5f * Mathf::Deg2Rad);
        const float halfWidth = halfHeight * c.aspect;
        EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, c.zNear}), {0, 0, -1})) << c.fov;
        EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, c.zFar}), {0, 0, 1}, 1e-3f)) << c.fov;
        // The corner at depth 1 is multiplied by the near distance to reach the near plane, then
        // expected in the corner of the cube.
        EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(halfWidth, halfHeight, 1) * c.zNear), {1, 1, -1})) << c.fov;
        EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(-halfWidth, halfHeight, 1) * c.zFar), {-1, 1, 1}, 1e-3f))
            << c.fov;
        const float mid = 0.5f * (c.zNear + c.zFar);
        const float depth = p.MultiplyPoint({0, 0, mid}).z;
        // Depth is not linear between the planes, so the midpoint is only required to lie strictly
        // between them.
        EXPECT_GT(depth, -1.0f);
        EXPECT_LT(depth, 1.0f);
        // Clip w is the view depth.
        EXPECT_NEAR((p * Vector4(0, 0, mid, 1)).w, mid, 1e-3f);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Color

TEST(ColorTest, ConstantsAndDefaults) {
    // Leaving out alpha means opaque, for the default colour too; clear() is the constant with
    // alpha 0.
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color().a, 1.0f);
    EXPECT_EQ(Color::yellow(), Color(1, 0.92f, 0.016f, 1));
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color::gray(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::cyan(), Color(0, 1, 1));
    EXPECT_EQ(Color::magenta(), Color(1, 0, 1));
    EXPECT_NE(Color::black(), Color::clear()); // differs in alpha only
}

TEST(ColorTest, LerpCoversAllChannelsAndClamps) {
    const Color from = Color::clear();
    const Color to(1, 0.5f, 0.25f, 1);
    EXPECT_EQ(Color::Lerp(from, to, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(Color::Lerp(from, to, 2), to);
    EXPECT_EQ(Color::Lerp(from, to, -1), from);
    // The unclamped form may leave the range 0 to 1 in any channel, alpha included, and is not cut
    // back.
    EXPECT_EQ(Color::LerpUnclamped(from, to, 2), Color(2, 1, 0.5f, 2));
}

// Each operator works on all four channels, alpha included, so c * 2 doubles alpha to 1. Results
// above 1, such as blue = 2, are kept.
TEST(ColorTest, Operators) {
    const Color c(0.5f, 0.25f, 1, 0.5f);
    EXPECT_EQ(c * Color(0.5f, 2, 0, 1), Color(0.25f, 0.5f, 0, 0.5f));
    EXPECT_EQ(c * 2.0f, Color(1, 0.5f, 2, 1));
    EXPECT_EQ(2.0f * c, c * 2.0f);
    EXPECT_EQ(c / 2.0f, Color(0.25f, 0.125f, 0.5f, 0.25f));
    EXPECT_EQ(c + c, c * 2.0f);
    EXPECT_EQ(c - c, Color::clear());
    EXPECT_NE(c, Color(0.5f, 0.25f, 1, 0.51f));
}

// ---------------------------------------------------------------------------------------------------------
// Geometry

TEST(RectTest, EdgesAndContainment) {
    // MinMaxRect takes two corners, while the Rect constructor used below takes a corner and a
    // size: 5 - 1 = 4 wide and 8 - 2 = 6 high.
    const Rect r = Rect::MinMaxRect(1, 2, 5, 8);
    EXPECT_EQ(r.width, 4.0f);
    EXPECT_EQ(r.height, 6.0f);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_TRUE(Near(r.center(), {3, 5}));
    EXPECT_TRUE(Near(r.position(), {1, 2}));
    EXPECT_TRUE(Near(r.size(), {4, 6}));

    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{3, 5}, true},      {{1, 2}, true},      {{1, 7.99f}, true}, // min edges inclusive
        {{5, 5}, false},     {{3, 8}, false},     {{5, 8}, false},    // max edges exclusive
        {{0.99f, 5}, false}, {{3, 1.99f}, false},
    };
    for (const Case& c : cases) {
        // With the upper edges excluded, a point on the border between two adjoining rectangles
        // belongs to just one of them.
        EXPECT_EQ(r.Contains(c.p), c.inside) << Str(c.p);
    }
}

TEST(RectTest, Overlaps) {
    const Rect r(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool overlaps;
    };
    const Case cases[] = {
        {{5, 5, 10, 10}, true},  {{2, 2, 1, 1}, true},     {{-5, -5, 30, 30}, true},
        {{10, 0, 5, 5}, false},  {{0, 10, 5, 5}, false}, // touching edges only
        {{20, 20, 1, 1}, false}, {{-3, 4, 3.5f, 1}, true},
    };
    for (const Case& c : cases) {
        // Tested in both directions because the relation has to be symmetric. The last row starts
        // at x = -3 and is 3.5 wide, so it reaches 0.5 into the rectangle.
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other.x << "," << c.other.y;
    }
}

// The constructor normalises the direction, so the argument of GetPoint is a true distance: 3
// along z, not 3 times 5. A zero direction stays zero, and each point is then the origin.
TEST(RayTest, DirectionIsNormalised) {
    const Ray r({1, 0, 0}, {0, 0, 5});
    EXPECT_TRUE(Near(r.direction, Vector3::forward()));
    EXPECT_TRUE(Near(r.GetPoint(3), {1, 0, 3}));
    const Ray degenerate({1, 2, 3}, Vector3::zero());
    EXPECT_TRUE(Near(degenerate.direction, Vector3::zero()));
    EXPECT_TRUE(Near(degenerate.GetPoint(10), {1, 2, 3}));
}

TEST(BoundsTest, ConstructionMinMaxAndContains) {
    // The second argument is the full size, while the stored extents are half of it.
    Bounds b({1, 2, 3}, {2, 4, 6}); // full size
    EXPECT_TRUE(Near(b.extents, {1, 2, 3}));
    EXPECT_TRUE(Near(b.size(), {2, 4, 6}));
    EXPECT_TRUE(Near(b.min(), {0, 0, 0}));
    EXPECT_TRUE(Near(b.max(), {2, 4, 6}));

    struct Case {
        Vector3 p;
        bool inside;
    };
    const Case cases[] = {
        {{1, 2, 3}, true},      {{0, 0, 0}, true},       {{2, 4, 6}, true},
        {{2, 0, 3}, true}, // surface counts
        {{2.01f, 2, 3}, false}, {{1, -0.01f, 3}, false}, {{1, 2, 6.5f}, false},
    };
    for (const Case& c : cases) {
        // Both faces belong to the box, unlike Rect, which leaves out its upper edges.
        EXPECT_EQ(b.Contains(c.p), c.inside) << Str(c.p);
    }

    b.SetMinMax({-1, -1, -1}, {3, 1, 5});
    // The centre is the mean of the corners and the extents half their difference: on x, (-1 + 3)
    // / 2 = 1 and (3 - -1) / 2 = 2.
    EXPECT_TRUE(Near(b.center, {1, 0, 2}));
    EXPECT_TRUE(Near(b.extents, {2, 1, 3}));
}

// The closest point comes from clamping each coordinate to the box, and the squared distance adds
// up what was cut off. For (2, 3, -3) that is 1, 2 and 2, so 1 + 4 + 4 = 9.
TEST(BoundsTest, ClosestPointAndDistance) {
    const Bounds b(Vector3::zero(), {2, 2, 2});
    struct Case {
        Vector3 p, closest;
        float sqrDistance;
    };
    const Case cases[] = {
        {{0.5f, -0.2f, 0.9f}, {0.5f, -0.2f, 0.9f}, 0}, // inside: the point itself
        {{1, 0, 0}, {1, 0, 0}, 0},
        {{3, 0, 0}, {1, 0, 0}, 4},
        {{0.5f, -4, 0}, {0.5f, -1, 0}, 9},
        {{2, 3, -3}, {1, 1, -1}, 1 + 4 + 4}, // corner region
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(b.ClosestPoint(c.p), c.closest)) << Str(c.p);
        EXPECT_NEAR(b.SqrDistance(c.p), c.sqrDistance, 1e-4f) << Str(c.p);
    }
}

TEST(BoundsTest, EncapsulateAndExpand) {
    Bounds b(Vector3::zero(), {2, 2, 2});
    b.Encapsulate(Vector3(0, 0, 0.5f)); // already inside: unchanged
    EXPECT_TRUE(Near(b.min(), {-1, -1, -1}));
    EXPECT_TRUE(Near(b.max(), {1, 1, 1}));
    b.Encapsulate(Vector3(3, -2, 0));
    EXPECT_TRUE(Near(b.min(), {-1, -2, -1}));
    EXPECT_TRUE(Near(b.max(), {3, 1, 1}));
    // The added box reaches from 9 to 11 on z and lies inside the others on x and y, so only the
    // upper z moves.
    b.Encapsulate(Bounds({0, 0, 10}, {1, 1, 2}));
    EXPECT_TRUE(Near(b.min(), {-1, -2, -1}));
    EXPECT_TRUE(Near(b.max(), {3, 1, 11}));

    Bounds e(Vector3::zero(), {2, 2, 2});
    e.Expand(1); // size grows by 1, extents by 0.5
    EXPECT_TRUE(Near(e.size(), {3, 3, 3}));
    // Each axis has its own amount, and a negative one shrinks the box: 3 + 1, 3 + 0, 3 - 1.
    e.Expand({1, 0, -1});
    EXPECT_TRUE(Near(e.size(), {4, 3, 2}));
}

// Boxes must overlap on all three axes, and touching counts, unlike Rect::Overlaps. At a centre of
// 2.1 the other box starts at 1.1, just past the face at 1.
TEST(BoundsTest, Intersects) {
    const Bounds b(Vector3::zero(), {2, 2, 2});
    struct Case {
        Bounds other;
        bool intersects;
    };
    const Case cases[] = {
        {Bounds({1.5f, 0, 0}, {2, 2, 2}), true},
        {Bounds({2, 0, 0}, {2, 2, 2}), true}, // touching faces
        {Bounds({2.1f, 0, 0}, {2, 2, 2}), false},
        {Bounds({0, 0, 0}, {0.5f, 0.5f, 0.5f}), true}, // contained
        {Bounds({1.5f, 1.5f, 5}, {2, 2, 2}), false},   // overlaps on two axes only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.Intersects(c.other), c.intersects) << Str(c.other.center);
        EXPECT_EQ(c.other.Intersects(b), c.intersects) << Str(c.other.center);
    }
}

// The distance is the one to the entry point, or 0 when the ray starts inside. The diagonal ray
// enters at (-1, -1, 0), 4 units along each of two axes, so 4 * sqrt(2).
TEST(BoundsTest, IntersectRay) {
    const Bounds b(Vector3::zero(), {2, 2, 2});
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {Ray({0, 0, -5}, Vector3::forward()), true, 4},
        {Ray({-5, -5, 0}, {1, 1, 0}), true, (5 - 1) * std::sqrt(2.0f)}, // through an edge-on corner
        {Ray({0, 0, -5}, Vector3::back()), false, 0},                   // box behind
        {Ray({0, 3, -5}, Vector3::forward()), false, 0},                // parallel, outside the y slab
        {Ray({0.5f, 0.5f, 0.5f}, Vector3::right()), true, 0},           // starts inside
        {Ray({0, 0, -5}, {0, 1, 1}), false, 0},                         // passes above
        {Ray({0.2f, 0, 0}, Vector3::zero()), true, 0},                  // degenerate, inside
        {Ray({5, 0, 0}, Vector3::zero()), false, 0},                    // degenerate, outside
    };
    for (const Case& c : cases) {
        // Starts at -1 to show that the function writes 0 on a miss as well, so callers must go by
        // the return value and not by the distance.
        float distance = -1;
        EXPECT_EQ(b.IntersectRay(c.ray, distance), c.hit) << Str(c.ray.origin) << " " << Str(c.ray.direction);
        EXPECT_NEAR(distance, c.distance, 1e-4f) << Str(c.ray.origin) << " " << Str(c.ray.direction);
    }
}

TEST(PlaneTest, ConstructionAndDistances) {
    const Plane p({0, 3, 0}, Vector3(5, 2, -1)); // y = 2, normal up
    EXPECT_TRUE(Near(p.normal, Vector3::up()));
    // The plane is stored as dot(normal, point) + distance = 0, so y = 2 with the normal up gives
    // -2. The constructor also brings the normal (0, 3, 0) to unit length.
    EXPECT_FLOAT_EQ(p.distance, -2.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({7, 5, 7}), 3.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({0, -1, 0}), -3.0f);
    EXPECT_TRUE(p.GetSide({0, 3, 0}));
    EXPECT_FALSE(p.GetSide({0, 1, 0}));
    EXPECT_TRUE(Near(p.ClosestPointOnPlane({4, 9, -3}), {4, 2, -3}));

    // Rescaling keeps the same plane: 2y - 4 = 0 is y = 2.
    const Plane scaled({0, 2, 0}, -4.0f);
    EXPECT_TRUE(Near(scaled.normal, Vector3::up()));
    // The distance has to be divided by the same length as the normal: -4 / 2 = -2.
    EXPECT_FLOAT_EQ(scaled.distance, -2.0f);

    // Normal follows Cross(b - a, c - a).
    const Plane through({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
    EXPECT_TRUE(Near(through.normal, Vector3::up()));
    EXPECT_NEAR(through.GetDistanceToPoint({3, 1, -8}), 0.0f, 1e-6f);
    // Swapping the last two points reverses the cross product, so their order decides which side
    // is the front.
    const Plane flipped({0, 1, 0}, {1, 1, 0}, {0, 1, 1});
    EXPECT_TRUE(Near(flipped.normal, Vector3::down()));
}

// A hit needs the plane in front of the origin, seen from either side. When it lies behind, the
// call returns false but still writes the signed distance, here -5; a parallel ray writes 0.
TEST(PlaneTest, Raycast) {
    const Plane ground(Vector3::up(), Vector3::zero());
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    const Case cases[] = {
        {Ray({0, 5, 0}, Vector3::down()), true, 5},   {Ray({0, 3, 0}, {0, -1, 1}), true, 3 * std::sqrt(2.0f)},
        {Ray({0, -2, 0}, Vector3::up()), true, 2},    // from below still hits
        {Ray({0, 5, 0}, Vector3::up()), false, -5},   // plane behind the origin
        {Ray({0, 5, 0}, Vector3::right()), false, 0}, // parallel
        {Ray({0, 5, 0}, Vector3::zero()), false, 0},  // no direction
    };
    for (const Case& c : cases) {
        // A value that no row expects, so a call that fails to write its result is noticed.
        float enter = 123;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << Str(c.ray.origin) << " " << Str(c.ray.direction);
        EXPECT_NEAR(enter, c.enter, 1e-4f) << Str(c.ray.origin) << " " << Str(c.ray.direction);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Random

static_assert(std::is_same_v<decltype(Random::Range(0, 10)), int>);
// The two overloads treat the upper end differently, since the integer one excludes it. A change
// in which of them is chosen would silently alter results.
static_assert(std::is_same_v<decltype(Random::Range(0.f, 1.f)), float>);

// Each round calls five different kinds of draw in a fixed order, so a comparison covers all of
// them and also how much state each one uses up. Draws(50) returns 250 numbers.
std::vector<float> Draws(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Random::value());
        out.push_back(static_cast<float>(Random::Range(-50, 50)));
        out.push_back(Random::Range(-2.0f, 2.0f));
        out.push_back(Random::insideUnitSphere().x);
        out.push_back(Random::rotation().w);
    }
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(1234);
    const std::vector<float> first = Draws(50);
    Random::InitState(1234);
    EXPECT_EQ(Draws(50), first);
    // A neighbouring seed must give a different sequence, not the same one shifted or repeated.
    Random::InitState(1235);
    EXPECT_NE(Draws(50), first);
}

TEST(RandomTest, SavedStateReplays) {
    Random::InitState(99);
    // Moves the generator away from its seeded start, so the saved state is one from the middle of
    // a sequence.
    Draws(10);
    const RandomState saved = Random::state();
    const std::vector<float> continued = Draws(20);
    Random::setState(saved);
    EXPECT_EQ(Draws(20), continued);

    // An all-zero state would be a generator stuck at zero.
    Random::setState(RandomState{});
    // setState has to replace such a state with a usable one, so reading it back does not return
    // what was set.
    EXPECT_NE(Random::state(), RandomState{});
    std::set<float> distinct;
    for (int i = 0; i < 10; ++i) {
        distinct.insert(Random::value());
    }
    // A working generator almost surely gives ten different values; requiring more than five only
    // rules out one that is stuck or cycling.
    EXPECT_GT(distinct.size(), 5u);
}

TEST(RandomTest, SequenceIsPinnedAcrossBuilds) {
    // Replays and generated content store only seeds, so this exact sequence must never change.
    Random::InitState(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) {
        // The draws share one sequence, so adding, removing or reordering any call in this test
        // shifts all the values after it.
        ints.push_back(Random::Range(0, 1000000));
    }
    EXPECT_EQ(ints, (std::vector<int>{835114, 204688, 111135, 295270, 88233, 630222}));
    // The float conversions are pinned too (exact comparison on purpose).
    EXPECT_EQ(Random::value(), 0.684602022f);
    EXPECT_EQ(Random::value(), 0.52260381f);
    EXPECT_EQ(Random::value(), 0.830647528f);
    EXPECT_EQ(Random::Range(-10.0f, 10.0f), 3.63678193f);
    EXPECT_EQ(Random::Range(-10.0f, 10.0f), 4.72482491f);
    EXPECT_EQ(Random::Range(-10.0f, 10.0f), -4.64258957f);
}

// Both ends are allowed, so code that multiplies the value by a count to get an index must handle
// exactly 1.
TEST(RandomTest, ValueStaysInUnitInterval) {
    Random::InitState(7);
    double sum = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 100000 uniform draws has a standard error of about 0.0009, so 0.01 is a wide
    // margin, and the fixed seed makes the outcome repeatable.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomTest, FloatRangeNeverLeavesBounds) {
    struct Case {
        float min, max;
    };
    const float big = std::numeric_limits<float>::max();
    // The rows include reversed and equal ends. From -big to big the width overflows a float to
    // infinity, so it cannot simply be scaled. The last range is so narrow that rounding could
    // step over an end.
    const Case cases[] = {
        {0, 1}, {-3, 7.5f}, {5, -5}, {2.5f, 2.5f}, {0.1f, 0.3f}, {-big, big}, {1e-3f, 1e-3f + 1e-7f}};
    Random::InitState(3);
    for (const Case& c : cases) {
        const float lo = Mathf::Min(c.min, c.max);
        const float hi = Mathf::Max(c.min, c.max);
        for (int i = 0; i < 20000; ++i) {
            const float r = Random::Range(c.min, c.max);
            ASSERT_TRUE(r >= lo && r <= hi) << r << " outside [" << c.min << ", " << c.max << "]";
        }
    }
}

// 5000 draws over at most ten values make a missing one practically impossible, so the size of the
// set must equal max - min. {7, 8} holds a single value.
TEST(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 10}, {-5, 5}, {-3, -1}, {7, 8}};
    Random::InitState(11);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int r = Random::Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max);
            seen.insert(r);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << "[" << c.min << ", " << c.max << ")";
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range returns the lower argument instead of failing.
    EXPECT_EQ(Random::Range(5, 3), 5);
    // The width of this range is 2^32 - 1, which does not fit in an int, so it must be computed in
    // a wider or unsigned type.
    const int full = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(full, std::numeric_limits<int>::max());
}

// Length checks alone would accept points crowded around the centre, so the test also counts the
// share that falls in a known part of each shape.
TEST(RandomTest, GeometricSamplesAreUniform) {
    Random::InitState(2024);
    constexpr int kDraws = 40000;
    int innerBall = 0;
    int innerDisc = 0;
    int sphereBand = 0;
    int rotationBand = 0;
    for (int i = 0; i < kDraws; ++i) {
        const Vector3 ball = Random::insideUnitSphere();
        ASSERT_LE(ball.magnitude(), 1.0f);
        // The comparison adds 1 or 0. For the ball the expected share is 0.5 cubed = 0.125, for
        // the disc 0.5 squared = 0.25.
        innerBall += ball.magnitude() < 0.5f;

        const Vector2 disc = Random::insideUnitCircle();
        ASSERT_LE(disc.magnitude(), 1.0f);
        innerDisc += disc.magnitude() < 0.5f;

        const Vector3 onSphere = Random::onUnitSphere();
        ASSERT_NEAR(onSphere.magnitude(), 1.0f, 1e-5f);
        sphereBand += std::fabs(onSphere.z) < 0.5f;

        const Quaternion q = Random::rotation();
        ASSERT_TRUE(IsUnit(q));
        // A uniform random rotation carries any fixed direction to a uniform point on the sphere,
        // so the band of half height gets half of the draws here too.
        rotationBand += std::fabs((q * Vector3::forward()).y) < 0.5f;
    }
    // Uniform in volume: an inner ball of half radius holds 1/8 of the points, an inner disc 1/4.
    EXPECT_NEAR(innerBall / double(kDraws), 0.125, 0.01);
    EXPECT_NEAR(innerDisc / double(kDraws), 0.25, 0.01);
    // Uniform on the sphere: each coordinate is uniform in [-1, 1], so |z| < 0.5 half of the time.
    EXPECT_NEAR(sphereBand / double(kDraws), 0.5, 0.01);
    EXPECT_NEAR(rotationBand / double(kDraws), 0.5, 0.01);
}

// ---------------------------------------------------------------------------------------------------------
// Zero inputs must never produce NaN.

std::vector<float> Flat(const Vector3& v) {
    // The Flat overloads turn each kind of result into a plain list of floats, so the test below
    // can keep unlike calls in one table.
    return {v.x, v.y, v.z};
}
std::vector<float> Flat(const Vector2& v) {
    return {v.x, v.y};
}
std::vector<float> Flat(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
std::vector<float> Flat(float f) {
    return {f};
}

// Degenerate inputs are where a division by a length, a range or a determinant becomes 0 / 0. Each
// row calls one function with such input, and a single loop then looks for NaN in all of its
// components.
TEST(NanFreedomTest, ZeroInputsGiveFiniteResults) {
    const Vector3 z = Vector3::zero();
    const Vector3 v(1, 2, 3);
    // All four components are zero, so this is no rotation at all, unlike the default quaternion,
    // which is the identity.
    const Quaternion zeroQ{0, 0, 0, 0};
    struct Case {
        const char* name;
        // The lambdas capture the locals by reference and run only in the loop below, so z, v and
        // zeroQ have to stay in scope until it ends.
        std::function<std::vector<float>()> eval;
    };
    const std::vector<Case> cases = {
        {"normalized", [&] { return Flat(z.normalized()); }},
        {"Angle", [&] { return Flat(Vector3::Angle(z, v)); }},
        {"SignedAngle", [&] { return Flat(Vector3::SignedAngle(z, z, z)); }},
        {"Project", [&] { return Flat(Vector3::Project(v, z)); }},
        {"ProjectOnPlane", [&] { return Flat(Vector3::ProjectOnPlane(v, z)); }},
        {"ClampMagnitude", [&] { return Flat(Vector3::ClampMagnitude(z, 0)); }},
        {"MoveTowards", [&] { return Flat(Vector3::MoveTowards(z, z, 1)); }},
        {"RotateTowards zero", [&] { return Flat(Vector3::RotateTowards(z, z, 1, 1)); }},
        {"RotateTowards same", [&] { return Flat(Vector3::RotateTowards(v, v, -1, 1)); }},
        {"ClosestPointOnSegment", [&] { return Flat(Vector3::ClosestPointOnSegment(v, z, z)); }},
        {"ClosestPointOnLine", [&] { return Flat(Vector3::ClosestPointOnLine(v, z, z)); }},
        {"SmoothDamp",
         [&] {
             // The velocity is an in-out argument and needs a variable of its own for each call.
             Vector3 vel;
             return Flat(Vector3::SmoothDamp(z, z, vel, 0, 0, 0.02f));
         }},
        {"SmoothDamp dt 0",
         [&] {
             Vector3 vel;
             return Flat(Vector3::SmoothDamp(z, v, vel, 0, Mathf::Infinity, 0));
         }},
        {"Vector2 normalized", [&] { return Flat(Vector2::zero().normalized()); }},
        {"Vector2 Angle", [&] { return Flat(Vector2::Angle(Vector2::zero(), Vector2::zero())); }},
        {"Vector2 ClampMagnitude", [&] { return Flat(Vector2::ClampMagnitude(Vector2::zero(), 0)); }},
        {"Vector2 MoveTowards",
         [&] { return Flat(Vector2::MoveTowards(Vector2::zero(), Vector2::zero(), 1)); }},
        {"AngleAxis", [&] { return Flat(Quaternion::AngleAxis(90, z)); }},
        {"LookRotation", [&] { return Flat(Quaternion::LookRotation(z, z)); }},
        {"FromToRotation", [&] { return Flat(Quaternion::FromToRotation(z, z)); }},
        {"quaternion normalized", [&] { return Flat(zeroQ.normalized()); }},
        {"Inverse", [&] { return Flat(Quaternion::Inverse(zeroQ)); }},
        {"eulerAngles", [&] { return Flat(zeroQ.eulerAngles()); }},
        {"Slerp", [&] { return Flat(Quaternion::Slerp(zeroQ, zeroQ, 0.5f)); }},
        {"Lerp", [&] { return Flat(Quaternion::Lerp(zeroQ, zeroQ, 0.5f)); }},
        {"Quaternion Angle", [&] { return Flat(Quaternion::Angle(zeroQ, zeroQ)); }},
        {"ToAngleAxis",
         [&] {
             float angle = 0;
             Vector3 axis;
             zeroQ.ToAngleAxis(angle, axis);
             return std::vector<float>{angle, axis.x, axis.y, axis.z};
         }},
        {"rotate by zero quaternion", [&] { return Flat(zeroQ * v); }},
        {"MultiplyPoint on eye plane",
         [&] { return Flat(Matrix4x4::Perspective(60, 1, 0.1f, 10).MultiplyPoint(z)); }},
        {"singular inverse",
         [&] {
             // Kept in a named variable because the vector is built from pointers into its array,
             // which must stay valid while it is copied.
             const Matrix4x4 inv = Matrix4x4::zero().inverse();
             return std::vector<float>(inv.m, inv.m + 16);
         }},
        {"Ray", [&] { return Flat(Ray(v, z).direction); }},
        {"Plane from collinear points",
         [&] {
             // Three equal points give a zero cross product and so no normal. The ray is cast as
             // well, because a bad normal would spread into its result.
             const Plane p(v, v, v);
             float enter = 0;
             p.Raycast(Ray(z, Vector3::up()), enter);
             return std::vector<float>{p.normal.x, p.normal.y, p.normal.z, p.distance, enter};
         }},
        {"Plane zero normal", [&] { return Flat(Plane(z, 3.0f).distance); }},
        {"Bounds ray without direction",
         [&] {
             float distance = 0;
             Bounds(z, z).IntersectRay(Ray(z, z), distance);
             return Flat(distance);
         }},
        {"InverseLerp", [&] { return Flat(Mathf::InverseLerp(2, 2, 2)); }},
        {"Repeat", [&] { return Flat(Mathf::Repeat(3, 0)); }},
        {"PingPong", [&] { return Flat(Mathf::PingPong(3, 0)); }},
        {"Mathf SmoothDamp",
         [&] {
             float vel = 0;
             return Flat(Mathf::SmoothDamp(0, 0, vel, 0, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        for (const float f : c.eval()) {
            // The name is the only sign of which function failed, since the components are no
            // longer told apart here.
            EXPECT_FALSE(std::isnan(f)) << c.name;
        }
    }
}

} // namespace
} // namespace platform
