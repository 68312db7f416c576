/*
 * Implements the vector operations that need square roots, trigonometry or clamping. Most of them
 * build on a few primitives: magnitude feeds normalized and the angle functions, and Project
 * serves both the plane projection and the closest point on a line. Squared lengths are compared
 * where possible, and degenerate inputs are caught before a division. No state is kept; SmoothDamp
 * leaves its velocity with the caller between steps.
 */
#include "platform/core/Vector.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace platform {

namespace {

// Any unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 p = Vector3::Cross(v, Vector3::right());
    // The cross product vanishes when v lies along the x axis, and then up is far from parallel.
    // For v = (1, 0, 0) the second try gives (0, 0, 1).
    if (p.sqrMagnitude() < 1e-6f) {
        p = Vector3::Cross(v, Vector3::up());
    }
    return p.normalized();
}

} // namespace

// Vector2

float Vector2::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    return mag < kEpsilon ? zero() : *this / mag;
}

void Vector2::Normalize() {
    *this = normalized();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    if (from.magnitude() < kEpsilon || to.magnitude() < kEpsilon) {
        return 0.0f;
    }
    // atan2 stays accurate for nearly parallel vectors where acos(dot) loses everything.
    const float cross = from.x * to.y - from.y * to.x;
    // fabs drops the turning sense, so the result lies in 0 to 180. From (1, 0) to (0, 1), cross
    // is 1 and dot is 0, which gives 90.
    return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 diff = target - current;
    const float sqrDist = diff.sqrMagnitude();
    // The zero test guards the division below. A negative delta does not count as arrival and
    // moves away: from (0, 0) towards (3, 4) by -5 gives (-3, -4).
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + diff / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    // Without this a negative limit would square to a positive one and then flip the vector.
    maxLength = Mathf::Max(maxLength, 0.0f);
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

// Vector3

float Vector3::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    return mag < kEpsilon ? zero() : *this / mag;
}

void Vector3::Normalize() {
    *this = normalized();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.magnitude() < kEpsilon || to.magnitude() < kEpsilon) {
        return 0.0f;
    }
    // atan2 stays accurate for nearly parallel vectors where acos(dot) loses everything.
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 diff = target - current;
    const float sqrDist = diff.sqrMagnitude();
    // The delta's sign is checked before squaring, since the square of a negative step would look
    // like enough reach.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + diff / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentMag = current.magnitude();
    const float targetMag = target.magnitude();
    if (currentMag < kEpsilon || targetMag < kEpsilon) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 currentDir = current / currentMag;
    const Vector3 targetDir = target / targetMag;
    // Rounding can push the dot product of two unit vectors slightly outside the cosine range.
    const float cosAngle = Mathf::Clamp(Dot(currentDir, targetDir), -1.0f, 1.0f);
    const float angle = std::atan2(Cross(currentDir, targetDir).magnitude(), cosAngle);
    // Length changes independently of direction. A negative maxMagnitudeDelta can shrink it, and
    // the lower bound keeps the vector from flipping.
    const float newMag = Mathf::Max(Mathf::MoveTowards(currentMag, targetMag, maxMagnitudeDelta), 0.0f);

    // Work from the target: the new direction sits `remaining` radians from it, on current's side.
    const float remaining = Mathf::Clamp(angle - maxRadiansDelta, 0.0f, Mathf::PI);
    // The clamp yields exactly 0 when the target is within reach, so the result takes the target
    // direction without trigonometric rounding.
    if (remaining == 0.0f) {
        return targetDir * newMag;
    }
    // Removing the part along targetDir leaves the perpendicular towards current. From (1, 0, 0)
    // to (0, 1, 0) by 30 degrees, 60 remain, and cos 60 of the target plus sin 60 of the side
    // gives (0.866, 0.5, 0).
    Vector3 side = currentDir - targetDir * cosAngle;
    const float sideMag = side.magnitude();
    // Parallel or opposite directions leave no perpendicular part, so the turning plane is chosen
    // freely.
    side = sideMag < kEpsilon ? AnyPerpendicular(targetDir) : side / sideMag;
    return (targetDir * std::cos(remaining) + side * std::sin(remaining)) * newMag;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrMag = onNormal.sqrMagnitude();
    if (sqrMag < kEpsilon * kEpsilon) {
        return zero();
    }
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // With a near-zero normal the projection is zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    maxLength = Mathf::Max(maxLength, 0.0f);
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // The negated comparison also catches NaN; currentVelocity is left as it was.
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling the exponential: x = 1 gives 1 / 2.715 = 0.3683 against
    // 0.3679.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Capping the gap limits the speed: a far target is replaced for this step by a nearer one on
    // the same line.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;

    // Uses the velocity from before the step, so it must be computed before currentVelocity is
    // overwritten; both updates below share it.
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;

    // Stop at the target rather than overshooting it.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        // The velocity is cleared too, or the next call would carry the motion past the target.
        currentVelocity = zero();
    }
    return output;
}

Vector3 Vector3::ClosestPointOnSegment(const Vector3& point, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float sqrLen = ab.sqrMagnitude();
    if (sqrLen < kEpsilon * kEpsilon) {
        return a;
    }
    // The ratio is the position along the segment, 0 at a and 1 at b. For a = (0, 0, 0), b = (10,
    // 0, 0) and point (12, 3, 0) it is 1.2, clamped to 1, which gives b.
    return a + ab * Mathf::Clamp01(Dot(point - a, ab) / sqrLen);
}

Vector3 Vector3::ClosestPointOnLine(const Vector3& point, const Vector3& lineOrigin,
                                    const Vector3& lineDirection) {
    // Unlike the segment version nothing is clamped, so the result may lie behind lineOrigin;
    // lineDirection may have any usable length.
    return lineOrigin + Project(point - lineOrigin, lineDirection);
}

// Vector4

float Vector4::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const {
    const float mag = magnitude();
    return mag < kEpsilon ? zero() : *this / mag;
}

} // namespace platform
