#pragma once

#include <cassert>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace platform {

// 4x4 float matrix acting on column vectors (p' = M * p). Storage is column-major: element (row r, column c)
// is m[c * 4 + r], so each column is contiguous and the array can be uploaded to the GPU as is.
// A default-constructed matrix is the identity.
struct Matrix4x4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr float& operator()(int row, int column) {
        assert(row >= 0 && row < 4 && column >= 0 && column < 4);
        return m[column * 4 + row];
    }
    constexpr float operator()(int row, int column) const {
        assert(row >= 0 && row < 4 && column >= 0 && column < 4);
        return m[column * 4 + row];
    }

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() { return Matrix4x4{{}}; }
    // Translation * rotation * scale: scales first, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // Left-handed projection looking along +z. Clip x and y are in [-1, 1] across the view, depth maps the
    // near plane to -1 and the far plane to 1, and clip w is the view-space z.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);

    // Full transform with the projective divide. A point with w = 0 (on the eye plane of a projection)
    // cannot be divided, so it is returned undivided rather than as inf/NaN.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: ignores the bottom row (faster; for non-projective matrices).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Ignores translation; for directions.
    Vector3 MultiplyVector(const Vector3& v) const;

    float determinant() const;
    // General inverse; a singular matrix has none and gives zero().
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);
    // Translation part (the last column).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);

} // namespace platform
