#pragma once

#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A 4D vector of floats: homogeneous points, packed shader parameters.
struct Vector4 {
    /// First component.
    float x = 0.0f;
    /// Second component.
    float y = 0.0f;
    /// Third component.
    float z = 0.0f;
    /// Fourth component (1 for points, 0 for directions in homogeneous use).
    float w = 0.0f;

    /// The zero vector.
    constexpr Vector4() = default;
    /// A vector of the four components.
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    /// A vector of three components with w = 0.
    constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z), w(0.0f) {}
    /// The 3D vector's components with the given w.
    constexpr explicit Vector4(const Vector3& v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}
    /// The 2D vector's components with z and w = 0.
    constexpr explicit Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}

    /// (0, 0, 0, 0).
    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    /// (1, 1, 1, 1).
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    /// All components +∞.
    static constexpr Vector4 PositiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    /// All components −∞.
    static constexpr Vector4 NegativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    /// Component by index 0..3 (x, y, z, w).
    constexpr float& operator[](int index) { return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w)); }
    /// Component by index 0..3 (x, y, z, w).
    constexpr float operator[](int index) const { return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w)); }

    /// x, y and z as a 3D vector.
    constexpr Vector3 XYZ() const { return {x, y, z}; }
    /// x and y as a 2D vector.
    constexpr Vector2 XY() const { return {x, y}; }

    /// Length.
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    /// Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// This vector scaled to length 1, or the zero vector when its length is 1e-5 or less.
    Vector4 Normalized() const { return Normalize(*this); }
    /// Scales this vector to length 1, or sets it to zero when its length is 1e-5 or less.
    void Normalize() { *this = Normalize(*this); }
    /// Exact component-wise equality (unlike ==, which has a tolerance).
    constexpr bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    /// "(x, y, z, w)" with the given number of decimals, independent of the locale.
    std::string ToString(int decimals = 1) const;

    /// `v` scaled to length 1, or the zero vector when its length is 1e-5 or less (never NaN).
    static Vector4 Normalize(const Vector4& v) {
        float m = v.Magnitude();
        if (m > 1e-5f) {
            return {v.x / m, v.y / m, v.z / m, v.w / m};
        }
        return Zero();
    }
    /// Dot product.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Distance between two points.
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
    /// Component-wise product.
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    /// Component-wise minimum.
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    /// Component-wise maximum.
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    /// The part of `v` along `onNormal` (the zero vector when onNormal is practically zero).
    static Vector4 Project(const Vector4& v, const Vector4& onNormal) {
        float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) {
            return Zero();
        }
        return onNormal * (Dot(v, onNormal) / sqrMag);
    }
    /// `current` moved towards `target` by at most `maxDistanceDelta` (a negative value moves away).
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        Vector4 delta = target - current;
        float sqrDistance = delta.SqrMagnitude();
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        float distance = std::sqrt(sqrDistance);
        return current + delta / distance * maxDistanceDelta;
    }
    /// Straight-line blend a + (b − a)·t with t limited to [0, 1].
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Straight-line blend a + (b − a)·t for any t.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }

    /// Component-wise sum.
    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    /// Component-wise difference.
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    /// Negation.
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    /// Scaling by a number.
    friend constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    /// Scaling by a number.
    friend constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    /// Division of every component by a number.
    friend constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    /// Adds in place.
    constexpr Vector4& operator+=(const Vector4& b) { return *this = *this + b; }
    /// Subtracts in place.
    constexpr Vector4& operator-=(const Vector4& b) { return *this = *this - b; }
    /// Scales in place.
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    /// Divides in place.
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    /// Approximate equality: squared distance below 1e-10; NaN is never equal.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        float dw = a.w - b.w;
        return dx * dx + dy * dy + dz * dz + dw * dw < 1e-10f;
    }
    /// Negation of the approximate equality.
    friend constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
};

/// Writes the text form (tests print vectors with it).
std::ostream& operator<<(std::ostream& out, const Vector4& v);

}  // namespace engine
