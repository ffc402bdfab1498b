#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

/// An axis-aligned box given by its centre and its extents (half its size on each axis). Every test on it is
/// inclusive: a point on a face is inside, and boxes that only touch faces intersect.
class Bounds {
public:
    /// An empty box at the origin.
    constexpr Bounds() = default;
    /// A box around `center` whose full size is `size`.
    constexpr Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}
    /// The box from `min` to `max`.
    static constexpr Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        Bounds bounds;
        bounds.SetMinMax(min, max);
        return bounds;
    }

    /// The centre of the box.
    constexpr const Vector3& Center() const { return center; }
    /// Moves the box so that its centre is `value`, keeping its size.
    constexpr void SetCenter(const Vector3& value) { center = value; }
    /// Half the size on each axis.
    constexpr const Vector3& Extents() const { return extents; }
    /// Changes the half size, keeping the centre.
    constexpr void SetExtents(const Vector3& value) { extents = value; }
    /// The full size on each axis.
    constexpr Vector3 Size() const { return extents * 2.0f; }
    /// Changes the full size, keeping the centre.
    constexpr void SetSize(const Vector3& value) { extents = value * 0.5f; }
    /// The corner with the smallest coordinates.
    constexpr Vector3 Min() const { return center - extents; }
    /// Moves the smallest corner, keeping the largest.
    constexpr void SetMin(const Vector3& value) { SetMinMax(value, Max()); }
    /// The corner with the largest coordinates.
    constexpr Vector3 Max() const { return center + extents; }
    /// Moves the largest corner, keeping the smallest.
    constexpr void SetMax(const Vector3& value) { SetMinMax(Min(), value); }
    /// Makes the box span from `min` to `max`.
    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    /// True when `point` lies inside or on the box.
    constexpr bool Contains(const Vector3& point) const {
        Vector3 lo = Min();
        Vector3 hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    /// True when the boxes overlap or touch.
    constexpr bool Intersects(const Bounds& other) const {
        Vector3 lo = Min();
        Vector3 hi = Max();
        Vector3 otherLo = other.Min();
        Vector3 otherHi = other.Max();
        return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
               hi.z >= otherLo.z;
    }
    /// Distance along `ray` to where it enters the box (0 when it starts inside), or false when it misses.
    bool IntersectRay(const Ray& ray, float& outDistance) const;
    /// The point of the box nearest to `point` (the point itself when it is inside).
    constexpr Vector3 ClosestPoint(const Vector3& point) const {
        return Vector3::Max(Min(), Vector3::Min(point, Max()));
    }
    /// Squared distance from `point` to the box (0 inside).
    constexpr float SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

    /// Grows the box just enough to hold `point`.
    constexpr void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
    }
    /// Grows the box just enough to hold `other`.
    constexpr void Encapsulate(const Bounds& other) {
        Encapsulate(other.Min());
        Encapsulate(other.Max());
    }
    /// Grows the size on every axis by `amount` (the extents by half of it), keeping the centre.
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    /// Grows the size on each axis by the matching component of `amount`, keeping the centre.
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    /// Approximate equality of centre and extents by the vector rule.
    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
    /// Negation of the approximate equality.
    friend constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
    /// "Center: (x, y, z), Extents: (x, y, z)" with the given number of decimals.
    std::string ToString(int decimals = 1) const;

private:
    Vector3 center;
    Vector3 extents;
};

/// Writes the text form (tests print boxes with it).
std::ostream& operator<<(std::ostream& out, const Bounds& bounds);

}  // namespace engine
