#pragma once

#include "platform/core/Vector.h"

namespace platform {

// Rotation as a unit quaternion, components x, y, z, w (w is the scalar part). A default-constructed value
// is the identity. Angles are in degrees. Euler angles apply z first, then x, then y:
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion identity() { return {}; }

    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& eulerDegrees);
    // A near-zero axis gives the identity.
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible. A zero forward
    // gives the identity; when up is parallel to forward (or zero) the shortest turn from +z is used instead.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation taking the direction of `from` onto `to`; opposite vectors give a half turn about
    // an axis perpendicular to them; a zero vector gives the identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees of the rotation taking a to b, in [0, 180]; 0 when they compare equal.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // A near-zero quaternion has no inverse and gives the identity.
    static Quaternion Inverse(const Quaternion& q);

    // Spherical interpolation along the shorter arc (b is negated when Dot(a, b) < 0).
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation; b is negated only when Dot(a, b) < 0.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation.
    // At x = +-90 (gimbal lock) z is reported as 0 and y carries the whole turn.
    Vector3 eulerAngles() const;
    // Angle in [0, 180] degrees about a unit axis; the identity reports angle 0 about right().
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
    // A near-zero quaternion normalises to the identity.
    Quaternion normalized() const;
    void Normalize();
};

// a * b applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the (unit) quaternion q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Equal when they describe (nearly) the same rotation, whichever sign they carry.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    const float d = Quaternion::Dot(a, b);
    return (d < 0.0f ? -d : d) > 1.0f - 1e-6f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

} // namespace platform
