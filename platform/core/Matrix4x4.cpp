/*
 * Builds transform and projection matrices, applies them to points and directions, and computes
 * determinants and inverses. Most element access goes through the (row, column) operator; the row
 * and column accessors index the column-major array directly, so both must agree on the layout.
 * The determinant and the inverse start from the same set of 2x2 minors, and the functions that
 * return a matrix fill a fresh one, leaving their operands unchanged.
 */
#include "platform/core/Matrix4x4.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace platform {

// The first three columns are the images of the x, y and z axes, each multiplied by its own scale
// factor, which makes scale act before rotation. With no rotation, scale (2, 1, 1) and position
// (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const Vector3 right = rotation * Vector3::right() * scale.x;
    const Vector3 up = rotation * Vector3::up() * scale.y;
    const Vector3 forward = rotation * Vector3::forward() * scale.z;
    Matrix4x4 r;
    r.SetColumn(0, Vector4(right, 0.0f));
    r.SetColumn(1, Vector4(up, 0.0f));
    r.SetColumn(2, Vector4(forward, 0.0f));
    r.SetColumn(3, Vector4(position, 1.0f));
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical field of view: 90 degrees gives 1, so a point with y equal to
    // z sits on the top edge. Only x is divided by aspect. The two depth planes must differ and
    // aspect must be non-zero, as both are divisors.
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = zFar - zNear;
    Matrix4x4 r = zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Solves (A * z + B) / z = -1 at z = near and +1 at z = far.
    r(2, 2) = (zFar + zNear) / depth;
    // For near 1 and far 3 the depth row holds 2 and -3, so z = 1 gives (2 - 3) / 1 = -1 and z = 3
    // gives (6 - 3) / 3 = 1.
    r(2, 3) = -2.0f * zFar * zNear / depth;
    r(3, 2) = 1.0f;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 h = *this * Vector4(p, 1.0f);
    // Only an exact zero skips the divide; a tiny w still divides and yields very large
    // coordinates.
    if (h.w == 0.0f) {
        return Vector3(h);
    }
    return Vector3(h.x / h.w, h.y / h.w, h.z / h.w);
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

namespace {

// 2x2 minors of the top two rows (s) and the bottom two rows (c), shared by determinant and inverse.
struct Minors {
    float s[6];
    float c[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
    // Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23 in both arrays, so s[k]
    // and c[5 - k] together cover all four columns. The determinant and the inverse both depend on
    // this numbering.
    Minors n{};
    n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return n;
}

float DeterminantFromMinors(const Minors& n) {
    // Laplace expansion along the top two rows: each top minor times the bottom minor of the other
    // two columns, with alternating-position signs. For the identity only s[0] and c[5] are
    // non-zero, giving 1.
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
           n.s[5] * n.c[0];
}

} // namespace

float Matrix4x4::determinant() const {
    return DeterminantFromMinors(ComputeMinors(*this));
}

Matrix4x4 Matrix4x4::inverse() const {
    const Matrix4x4& a = *this;
    const Minors n = ComputeMinors(a);
    const float det = DeterminantFromMinors(n);
    // Dividing before the zero test relies on IEEE floats, where 1/0 is infinity. The finite check
    // also rejects NaN and a determinant so small that its reciprocal overflows, such as 1e-39.
    const float invDet = 1.0f / det;
    if (det == 0.0f || !std::isfinite(invDet)) {
        return zero();
    }
    const float* s = n.s;
    const float* c = n.c;
    Matrix4x4 r;
    // Adjugate times the reciprocal determinant. Result columns 0 and 1 combine top-half elements
    // with the bottom minors c, while columns 2 and 3 combine bottom-half elements with the top
    // minors s. For diag(2, 1, 1, 1) this element is 1 * 1 * 0.5 = 0.5.
    r(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * invDet;
    r(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * invDet;
    r(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * invDet;
    r(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * invDet;
    r(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * invDet;
    r(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * invDet;
    r(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * invDet;
    r(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * invDet;
    r(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * invDet;
    r(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * invDet;
    r(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * invDet;
    r(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * invDet;
    r(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * invDet;
    r(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * invDet;
    r(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * invDet;
    r(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * invDet;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            r(row, column) = (*this)(column, row);
        }
    }
    return r;
}

Vector4 Matrix4x4::GetColumn(int index) const {
    assert(index >= 0 && index < 4);
    return {m[index * 4], m[index * 4 + 1], m[index * 4 + 2], m[index * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    assert(index >= 0 && index < 4);
    // Elements of a row lie four floats apart: row 1 is m[1], m[5], m[9], m[13].
    return {m[index], m[index + 4], m[index + 8], m[index + 12]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    assert(index >= 0 && index < 4);
    for (int i = 0; i < 4; ++i) {
        m[index * 4 + i] = column[i];
    }
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    assert(index >= 0 && index < 4);
    for (int i = 0; i < 4; ++i) {
        m[i * 4 + index] = row[i];
    }
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r = Matrix4x4::zero();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a(row, k) * b(k, column);
            }
            r(row, column) = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

} // namespace platform
