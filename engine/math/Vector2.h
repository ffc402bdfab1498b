#pragma once

#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

/// A 2D vector of floats: screen positions in pixels, steering directions, planar offsets.
struct Vector2 {
    /// Horizontal component (right is positive).
    float x = 0.0f;
    /// Vertical component (up is positive).
    float y = 0.0f;

    /// The zero vector.
    constexpr Vector2() = default;
    /// A vector of the two components.
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    /// (0, 0).
    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    /// (1, 1).
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    /// (0, 1).
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    /// (0, −1).
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    /// (−1, 0).
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    /// (1, 0).
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
    /// Both components +∞.
    static constexpr Vector2 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    /// Both components −∞.
    static constexpr Vector2 NegativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    /// Component by index 0..1 (x, y).
    constexpr float& operator[](int index) { return index == 0 ? x : y; }
    /// Component by index 0..1 (x, y).
    constexpr float operator[](int index) const { return index == 0 ? x : y; }

    /// Length.
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    /// Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// This vector scaled to length 1, or the zero vector when its length is 1e-5 or less.
    Vector2 Normalized() const { return Normalize(*this); }
    /// Scales this vector to length 1, or sets it to zero when its length is 1e-5 or less.
    void Normalize() { *this = Normalize(*this); }
    /// Replaces both components.
    constexpr void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }
    /// Multiplies component by component in place.
    constexpr void Scale(const Vector2& scale) {
        x *= scale.x;
        y *= scale.y;
    }
    /// Exact component-wise equality (unlike ==, which has a tolerance).
    constexpr bool Equals(const Vector2& other) const { return x == other.x && y == other.y; }
    /// "(x, y)" with the given number of decimals, independent of the locale.
    std::string ToString(int decimals = 1) const;

    /// `v` scaled to length 1, or the zero vector when its length is 1e-5 or less (never NaN).
    static Vector2 Normalize(const Vector2& v) {
        float m = v.Magnitude();
        if (m > 1e-5f) {
            return {v.x / m, v.y / m};
        }
        return Zero();
    }
    /// Dot product.
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    /// `v` turned a quarter turn counter-clockwise: (−y, x).
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    /// Distance between two points.
    static float Distance(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    /// Unsigned angle between two directions in degrees (0..180); 0 when either is practically zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(cosine) * Mathf::Rad2Deg;
    }
    /// Angle() made negative when the turn from→to is clockwise.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    /// Component-wise product.
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    /// Component-wise minimum.
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    /// Component-wise maximum.
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    /// `direction` mirrored off the line with normal `normal`; the normal is used as given, not normalised.
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        float factor = 2.0f * Dot(normal, direction);
        return {direction.x - factor * normal.x, direction.y - factor * normal.y};
    }
    /// `v` shortened to `maxLength` when it is longer.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sqrMag = v.SqrMagnitude();
        if (sqrMag > maxLength * maxLength) {
            float m = std::sqrt(sqrMag);
            return {v.x / m * maxLength, v.y / m * maxLength};
        }
        return v;
    }
    /// `current` moved towards `target` by at most `maxDistanceDelta` (a negative value moves away).
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        float dx = target.x - current.x;
        float dy = target.y - current.y;
        float sqrDistance = dx * dx + dy * dy;
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        float distance = std::sqrt(sqrDistance);
        return {current.x + dx / distance * maxDistanceDelta, current.y + dy / distance * maxDistanceDelta};
    }
    /// Straight-line blend a + (b − a)·t with t limited to [0, 1].
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Straight-line blend a + (b − a)·t for any t.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// One critically damped step of the vector towards `target` (see Mathf::SmoothDamp); the length of the
    /// step's offset is limited by maxSpeed·smoothTime, and the result never passes the target.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    /// Component-wise sum.
    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    /// Component-wise difference.
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    /// Negation.
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    /// Component-wise product.
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    /// Component-wise quotient.
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
    /// Scaling by a number.
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    /// Scaling by a number.
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    /// Division of every component by a number.
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    /// Adds in place.
    constexpr Vector2& operator+=(const Vector2& b) { return *this = *this + b; }
    /// Subtracts in place.
    constexpr Vector2& operator-=(const Vector2& b) { return *this = *this - b; }
    /// Scales in place.
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    /// Divides in place.
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    /// Approximate equality: the points are less than 1e-5 apart (squared distance below 1e-10); NaN is never equal.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return dx * dx + dy * dy < 1e-10f;
    }
    /// Negation of the approximate equality.
    friend constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
};

/// Writes the text form (tests print vectors with it).
std::ostream& operator<<(std::ostream& out, const Vector2& v);

}  // namespace engine
