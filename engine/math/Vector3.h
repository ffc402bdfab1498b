#pragma once

#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

/// A 3D vector of floats: positions in world units, directions, Euler angles in degrees. +x is right, +y up and
/// +z forward (a left-handed world).
struct Vector3 {
    /// Component along +x, to the right.
    float x = 0.0f;
    /// Component along +y, up.
    float y = 0.0f;
    /// Component along +z, forward.
    float z = 0.0f;

    /// The zero vector.
    constexpr Vector3() = default;
    /// A vector of the three components.
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    /// A vector of the two components with z = 0.
    constexpr Vector3(float x, float y) : x(x), y(y), z(0.0f) {}
    /// The 2D vector's x and y with the given z.
    constexpr explicit Vector3(Vector2 v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}

    /// (0, 0, 0).
    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    /// (1, 1, 1).
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    /// (0, 1, 0).
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    /// (0, −1, 0).
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    /// (−1, 0, 0).
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    /// (1, 0, 0).
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    /// (0, 0, 1).
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    /// (0, 0, −1).
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    /// All components +∞.
    static constexpr Vector3 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    /// All components −∞.
    static constexpr Vector3 NegativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    /// Component by index 0..2 (x, y, z).
    constexpr float& operator[](int index) { return index == 0 ? x : (index == 1 ? y : z); }
    /// Component by index 0..2 (x, y, z).
    constexpr float operator[](int index) const { return index == 0 ? x : (index == 1 ? y : z); }

    /// x and y as a 2D vector.
    constexpr Vector2 XY() const { return {x, y}; }

    /// Length.
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// This vector scaled to length 1, or the zero vector when its length is 1e-5 or less.
    Vector3 Normalized() const { return Normalize(*this); }
    /// Scales this vector to length 1, or sets it to zero when its length is 1e-5 or less.
    void Normalize() { *this = Normalize(*this); }
    /// Replaces all three components.
    constexpr void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    /// Multiplies component by component in place.
    constexpr void Scale(const Vector3& scale) {
        x *= scale.x;
        y *= scale.y;
        z *= scale.z;
    }
    /// Exact component-wise equality (unlike ==, which has a tolerance).
    constexpr bool Equals(const Vector3& other) const { return x == other.x && y == other.y && z == other.z; }
    /// "(x, y, z)" with the given number of decimals, independent of the locale.
    std::string ToString(int decimals = 1) const;

    /// `v` scaled to length 1, or the zero vector when its length is 1e-5 or less (never NaN).
    static Vector3 Normalize(const Vector3& v) {
        float m = v.Magnitude();
        if (m > 1e-5f) {
            return {v.x / m, v.y / m, v.z / m};
        }
        return Zero();
    }
    /// Dot product.
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product by the usual formula; in our left-handed world Cross(Up, Forward) is Right.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points.
    static float Distance(const Vector3& a, const Vector3& b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    /// Unsigned angle between two directions in degrees (0..180); 0 when either is practically zero.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Angle() with the sign of the turn about `axis` (positive when the turn from→to is counter-clockwise about it).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// Component-wise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Component-wise minimum.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    /// Component-wise maximum.
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    /// The part of `v` along `onNormal` (the zero vector when onNormal is practically zero).
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) {
            return Zero();
        }
        float dot = Dot(v, onNormal);
        return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
    }
    /// `v` without its part along `planeNormal` (v itself when planeNormal is practically zero).
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        float sqrMag = Dot(planeNormal, planeNormal);
        if (sqrMag < Mathf::Epsilon) {
            return v;
        }
        float dot = Dot(v, planeNormal);
        return {v.x - planeNormal.x * dot / sqrMag, v.y - planeNormal.y * dot / sqrMag,
                v.z - planeNormal.z * dot / sqrMag};
    }
    /// `direction` mirrored off the plane with normal `normal`; the normal is used as given, not normalised.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        float factor = 2.0f * Dot(normal, direction);
        return {direction.x - factor * normal.x, direction.y - factor * normal.y, direction.z - factor * normal.z};
    }
    /// `v` shortened to `maxLength` when it is longer.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float sqrMag = v.SqrMagnitude();
        if (sqrMag > maxLength * maxLength) {
            float m = std::sqrt(sqrMag);
            return {v.x / m * maxLength, v.y / m * maxLength, v.z / m * maxLength};
        }
        return v;
    }
    /// `current` moved towards `target` by at most `maxDistanceDelta` (a negative value moves away).
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        float dx = target.x - current.x;
        float dy = target.y - current.y;
        float dz = target.z - current.z;
        float sqrDistance = dx * dx + dy * dy + dz * dz;
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        float distance = std::sqrt(sqrDistance);
        return {current.x + dx / distance * maxDistanceDelta, current.y + dy / distance * maxDistanceDelta,
                current.z + dz / distance * maxDistanceDelta};
    }
    /// Straight-line blend a + (b − a)·t with t limited to [0, 1].
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Straight-line blend a + (b − a)·t for any t.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Blend that turns the direction along the arc and changes the length linearly; t limited to [0, 1].
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    /// Slerp() for any t.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    /// One critically damped step of the vector towards `target` (see Mathf::SmoothDamp); the length of the
    /// step's offset is limited by maxSpeed·smoothTime, and the result never passes the target.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    /// Component-wise sum.
    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    /// Component-wise difference.
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    /// Negation.
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    /// Scaling by a number.
    friend constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    /// Scaling by a number.
    friend constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
    /// Division of every component by a number.
    friend constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    /// Adds in place.
    constexpr Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    /// Subtracts in place.
    constexpr Vector3& operator-=(const Vector3& b) { return *this = *this - b; }
    /// Scales in place.
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    /// Divides in place.
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    /// Approximate equality: the points are less than 1e-5 apart (squared distance below 1e-10); NaN is never equal.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz < 1e-10f;
    }
    /// Negation of the approximate equality.
    friend constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
};

/// Writes the text form (tests print vectors with it).
std::ostream& operator<<(std::ostream& out, const Vector3& v);

}  // namespace engine
