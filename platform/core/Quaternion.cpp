/*
 * Builds rotations from angles, axes and directions, blends between them, and converts them back
 * to angles. Angles arrive in degrees and are halved in radians, because a quaternion stores the
 * sine and cosine of half the turn. Since q and -q describe the same rotation, the blending and
 * measuring code picks or ignores the sign before using a dot product. Many results pass through
 * normalized(), which keeps them unit length as the vector rotation operator requires.
 */
#include "platform/core/Quaternion.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace platform {

namespace {

// Component-wise helpers; kept private because adding quaternions is not a rotation operation.
Quaternion Add(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
Quaternion Scaled(const Quaternion& q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}
Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

Quaternion AboutUnitAxis(float radians, const Vector3& axis) {
    // The axis must already be unit length, or the result is not a unit quaternion. A 90 degree
    // turn about up gives roughly (0, 0.7071, 0, 0.7071).
    const float s = std::sin(radians * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f)};
}

// Degrees wrapped into [0, 360); values that round to 360 (or -0) become 0.
float WrapDegrees(float degrees) {
    const float r = Mathf::Repeat(degrees, 360.0f);
    // Adding 0.0f turns negative zero into positive zero and leaves other values alone.
    return r >= 360.0f ? 0.0f : r + 0.0f;
}

// Any unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 p = Vector3::Cross(v, Vector3::right());
    // The cross product vanishes when v is almost along the x axis; up is then far from parallel
    // to v and gives a usable result.
    if (p.sqrMagnitude() < 1e-6f) {
        p = Vector3::Cross(v, Vector3::up());
    }
    return p.normalized();
}

// Quaternion of the orthonormal basis whose columns are right, up, forward.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of the four candidates to stay well conditioned.
    if (trace > 0.0f) {
        // Here s is four times w, and the off-diagonal differences are each four times w times one
        // component. For the identity the trace is 3, so s is 4 and w is 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Now s is four times x. A half turn about right has diagonal (1, -1, -1), so s is 4, x is
        // 1 and w is 0, a case where dividing by w would fail.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

} // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const Quaternion qx = AboutUnitAxis(xDegrees * Mathf::Deg2Rad, Vector3::right());
    const Quaternion qy = AboutUnitAxis(yDegrees * Mathf::Deg2Rad, Vector3::up());
    const Quaternion qz = AboutUnitAxis(zDegrees * Mathf::Deg2Rad, Vector3::forward());
    return qy * qx * qz;
}

Quaternion Quaternion::Euler(const Vector3& eulerDegrees) {
    return Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
}

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) {
        return identity();
    }
    return AboutUnitAxis(angleDegrees * Mathf::Deg2Rad, n);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const Vector3 r = Vector3::Cross(up, f);
    // The length of r is that of up times the sine of the angle between up and f, so scaling the
    // threshold by up's length makes the test depend on the angle alone.
    if (r.magnitude() < 1e-4f * up.magnitude() || up.magnitude() < Vector3::kEpsilon) {
        return FromToRotation(Vector3::forward(), f);
    }
    const Vector3 rn = r.normalized();
    // Crossing the unit forward with the unit right rebuilds an up that is exactly perpendicular
    // to both, whatever tilt the given up had.
    return FromBasis(rn, Vector3::Cross(f, rn), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const float d = Vector3::Dot(a, b);
    const Vector3 c = Vector3::Cross(a, b);
    // For opposite vectors both the cross product and 1 + d approach zero, leaving nothing to
    // normalise. A half turn has w = cos(90 degrees) = 0, so the axis alone forms the quaternion.
    if (d < -1.0f + 1e-6f) {
        const Vector3 axis = c.magnitude() > 1e-6f ? c.normalized() : AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // (a x b, 1 + a.b) is the half-angle rotation scaled by 2cos(theta/2); normalising removes the scale.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q alike, and the cap stops rounding from pushing the dot
    // past 1, where acos returns NaN. The cutoff below matches operator==, so turns under about
    // 0.16 degrees read as 0.
    const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqrNorm = Dot(q, q);
    if (sqrNorm < 1e-10f) {
        return identity();
    }
    // The conjugate divided by the squared length, which also inverts quaternions that are not
    // unit length.
    return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    Quaternion end = b;
    if (d < 0.0f) {
        end = Negated(b);
        d = -d;
    }
    // Nearly parallel: sin(theta) is too small to divide by, and lerp is indistinguishable.
    if (d > 0.9995f) {
        // The flipped end is passed on, so the sign test in LerpUnclamped does not flip it again.
        return LerpUnclamped(a, end, t);
    }
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    // The weights keep the turning speed constant in t. With d = 0.5, theta is 60 degrees, and t =
    // 0.5 gives both weights sin(30) / sin(60), about 0.577.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Add(Scaled(a, wa), Scaled(end, wb)).normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion end = Dot(a, b) < 0.0f ? Negated(b) : b;
    return Add(Scaled(a, 1.0f - t), Scaled(end, t)).normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Returning early avoids a division by zero and lands exactly on the target.
    if (angle == 0.0f) {
        return to;
    }
    // Capping at 1 prevents overshoot: 30 degrees of a 90 degree gap gives t = 1/3. A negative
    // step is not clamped, so it turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Rotation matrix entries of Ry * Rx * Rz that isolate each angle.
    const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float sinX = -r12;
    // r10 and r11 are cos x times the sine and cosine of z, so their length is the non-negative
    // cosine of x. That keeps ex within -90 to 90 before wrapping, where -30 becomes 330.
    const float cosX = std::sqrt(r10 * r10 + r11 * r11);
    const float ex = std::atan2(sinX, cosX);
    float ey = 0.0f;
    float ez = 0.0f;
    if (cosX > 1e-3f) {
        const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
        const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: y and z turn about the same axis, so put the whole turn into y.
        const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
        // With z taken as 0, r20 is -sin y and r00 is cos y, so these two entries give y without
        // dividing by the vanishing cos x.
        ey = std::atan2(-r20, r00);
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    Quaternion q = normalized();
    // A non-negative w keeps the half angle at 90 degrees or less. A 270 degree turn about up has
    // w near -0.707 and comes out as 90 degrees about down.
    if (q.w < 0.0f) {
        q = Negated(q);
    }
    const Vector3 v(q.x, q.y, q.z);
    const float s = v.magnitude();
    if (s < 1e-7f) {
        angleDegrees = 0.0f;
        axis = Vector3::right();
        return;
    }
    // atan2 stays accurate for small turns, where acos of a w close to 1 would lose most digits.
    angleDegrees = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    axis = v / s;
}

Quaternion Quaternion::normalized() const {
    const float norm = std::sqrt(Dot(*this, *this));
    if (norm < Vector3::kEpsilon) {
        return identity();
    }
    return Scaled(*this, 1.0f / norm);
}

void Quaternion::Normalize() {
    *this = normalized();
}

} // namespace platform
