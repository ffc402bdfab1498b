#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A rotation as a unit quaternion (x, y, z, w). Angles are in degrees; a positive angle turns counter-clockwise
/// when looking from the origin along the axis, so turning Forward by +90 about Up gives Right.
struct Quaternion {
    /// Axis part, x: sin(θ/2) times the axis's x.
    float x = 0.0f;
    /// Axis part, y.
    float y = 0.0f;
    /// Axis part, z.
    float z = 0.0f;
    /// Scalar part: cos(θ/2).
    float w = 1.0f;

    /// The identity rotation.
    constexpr Quaternion() = default;
    /// A quaternion of the four components, taken as given (not normalised).
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    /// The rotation that changes nothing.
    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Rotation by z degrees about Z, then x about X, then y about Y, all about world axes (q = qY·qX·qZ).
    static Quaternion Euler(float x, float y, float z);
    /// Euler() of the angles (x, y, z) in degrees.
    static Quaternion Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }
    /// Rotation by `angle` degrees about `axis` (normalised here; a zero axis gives the identity).
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// The rotation that turns direction `from` onto direction `to` along the shortest arc.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    /// The rotation whose forward axis is `forward` and whose up axis is as close to `up` as possible. A zero
    /// forward gives the identity and logs an error; a forward along `up` (or a zero up) gives
    /// FromToRotation(Forward, forward).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    /// Spherical blend along the shortest arc; t limited to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// Spherical blend along the shortest arc for any t.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised straight-line blend along the shortest arc; t limited to [0, 1]. Cheaper than Slerp().
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Lerp() for any t.
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// `from` turned towards `to` by at most `maxDegreesDelta` (a negative value turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    /// The opposite rotation (the conjugate, exact for unit quaternions).
    static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    /// Four-component dot product.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees of the smallest rotation between a and b (0..180); q and −q are 0 apart.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// `q` scaled to length 1, or the identity when its length is practically zero.
    static Quaternion Normalize(const Quaternion& q);

    /// This rotation as Euler angles in degrees, each in [0, 360) give or take 0.0057°; pitch (x) lies in
    /// [0, 90] or [270, 360), so a pitch past 90 reads back as 180 − pitch with yaw and roll turned by 180.
    Vector3 EulerAngles() const;
    /// Replaces this rotation with Euler(angles).
    void SetEulerAngles(const Vector3& angles) { *this = Euler(angles); }
    /// This rotation as an angle in degrees (0..360) about a unit axis; the identity gives 0 about +x.
    void ToAngleAxis(float& outAngle, Vector3& outAxis) const;
    /// This quaternion scaled to length 1, or the identity when its length is practically zero.
    Quaternion Normalized() const { return Normalize(*this); }
    /// Scales this quaternion to length 1, or sets it to the identity when its length is practically zero.
    void Normalize() { *this = Normalize(*this); }
    /// Exact component-wise equality (unlike ==, which has a tolerance).
    constexpr bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    /// "(x, y, z, w)" with the given number of decimals, independent of the locale.
    std::string ToString(int decimals = 5) const;

    /// Composition: the result rotates by `rhs` first, then by `lhs`.
    friend constexpr Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs) {
        return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
    }
    /// `point` rotated by `rotation` (q·v·q⁻¹ for a unit q).
    friend constexpr Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
        // t = 2·(q.xyz × v); v' = v + w·t + q.xyz × t, which is q·v·q⁻¹ without building quaternions.
        Vector3 axis(rotation.x, rotation.y, rotation.z);
        Vector3 t = Vector3::Cross(axis, point) * 2.0f;
        return point + t * rotation.w + Vector3::Cross(axis, t);
    }
    /// Composes in place: this = this · rhs.
    constexpr Quaternion& operator*=(const Quaternion& rhs) { return *this = *this * rhs; }
    /// Approximate equality: dot > 1 − 1e-6, without an absolute value, so q and −q compare unequal.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 1.0f - 1e-6f; }
    /// Negation of the approximate equality.
    friend constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
};

/// Writes the text form (tests print rotations with it).
std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace engine
