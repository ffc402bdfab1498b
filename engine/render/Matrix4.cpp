/*
 * Builds and applies the 4 x 4 matrices used for placing and projecting geometry. Elements are
 * stored column by column, so row r of column c is m[c * 4 + r] and a translation sits in m[12] to
 * m[14]. Vectors are columns multiplied from the right, so in a product the rightmost matrix acts
 * first. Scale, Perspective and Orthographic write only some elements and count on a default
 * Matrix4 being the identity.
 */
#include "engine/render/Matrix4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// The first three columns are the scaled axes after rotation, so a point is scaled, then rotated,
// then moved. With scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) lands at (7,
// 0, 0).
Matrix4 Matrix4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const Vector3 x = rotation * Vector3(scale.x, 0, 0);
    const Vector3 y = rotation * Vector3(0, scale.y, 0);
    const Vector3 z = rotation * Vector3(0, 0, scale.z);
    Matrix4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
    r.m[12] = position.x, r.m[13] = position.y, r.m[14] = position.z, r.m[15] = 1;
    return r;
}

Matrix4 Matrix4::Scale(const Vector3& scale) {
    Matrix4 r;
    r.m[0] = scale.x;
    r.m[5] = scale.y;
    r.m[10] = scale.z;
    return r;
}

// The view looks down negative z, and depth maps to -1 at the near plane and 1 at the far plane.
// With near 1 and far 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3
// / 3 = 1. The aspect must not be 0 and the planes must differ.
Matrix4 Matrix4::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fieldOfViewDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    // This makes the resulting w equal to -z, the distance that the perspective divide uses; m[15]
    // is cleared below so that nothing is added to it.
    r.m[11] = -1;
    r.m[14] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    r.m[15] = 0;
    return r;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Matrix4 r;
    r.m[0] = 2 / (right - left);
    r.m[5] = 2 / (top - bottom);
    r.m[10] = -2 / (farPlane - nearPlane);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4 Matrix4::Inverse() const {
    // Cofactor expansion; plenty fast for the handful of matrices a frame inverts.
    const float* a = m;
    float inv[16];
    // `inv` collects the transposed cofactors, which become the inverse once divided by the
    // determinant. The formulas hold for row or column storage alike, since transposing a matrix
    // transposes its inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The determinant reuses four of the cofactors just computed, expanding along a[0] to a[3].
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4 r;
    // A singular matrix, such as a TRS with one scale of 0, yields the default matrix instead of a
    // division by zero. The test is for exactly 0, so nearly singular input still gets very large
    // elements.
    if (det == 0.0f)
        return r;
    const float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * invDet;
    return r;
}

Matrix4 Matrix4::Transposed() const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            r.Set(row, col, At(col, row));
    }
    return r;
}

Vector4 Matrix4::operator*(const Vector4& v) const {
    return Vector4(
        m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
        m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
}

// Divides by w, as projection matrices need. When w is 0 the undivided coordinates are returned.
Vector3 Matrix4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
    const float w = r.w != 0.0f ? r.w : 1.0f;
    return Vector3(r.x / w, r.y / w, r.z / w);
}

// Ignores the bottom row, so it suits matrices whose last row is 0, 0, 0, 1, such as those from
// TRS; a perspective matrix needs MultiplyPoint.
Vector3 Matrix4::MultiplyPoint3x4(const Vector3& p) const {
    return Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                   m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// Leaves out the translation, as fits directions and offsets. Surface normals under uneven scale
// need the inverse transpose instead.
Vector3 Matrix4::MultiplyVector(const Vector3& v) const {
    return Vector3(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                   m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

// Column `col` of the result is `a` applied to that column of `b`, so (a * b) * v equals a * (b *
// v).
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

}  // namespace engine
