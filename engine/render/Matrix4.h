#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

/// A 4 x 4 float matrix stored column by column (the layout OpenGL takes), acting on column vectors.
struct Matrix4 {
    /// Elements, column-major: m[column * 4 + row].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    /// The identity.
    static constexpr Matrix4 Identity() { return Matrix4(); }
    /// Translation, then rotation, then scale applied to a point (T * R * S).
    static Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    /// A scale along the three axes.
    static Matrix4 Scale(const Vector3& scale);
    /// OpenGL's perspective projection of a right-handed eye space looking down -z.
    static Matrix4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
    /// OpenGL's orthographic projection of the box [left, right] x [bottom, top] x [-near, -far].
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    /// The element at `row`, `column`.
    float At(int row, int column) const { return m[column * 4 + row]; }
    /// Sets the element at `row`, `column`.
    void Set(int row, int column, float value) { m[column * 4 + row] = value; }

    /// The inverse of a general matrix (the identity when it is singular).
    Matrix4 Inverse() const;
    /// Rows and columns swapped.
    Matrix4 Transposed() const;
    /// The matrix times (x, y, z, w).
    Vector4 operator*(const Vector4& v) const;
    /// A point transformed with the perspective divide.
    Vector3 MultiplyPoint(const Vector3& p) const;
    /// A point transformed by the affine part only (no divide).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    /// A direction transformed by the upper 3 x 3 part.
    Vector3 MultiplyVector(const Vector3& v) const;

    /// The product a * b (b applies first).
    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
};

}  // namespace engine
