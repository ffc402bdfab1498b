#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

/// A half-line from an origin along a unit direction, as used by ray casts and picking.
class Ray {
public:
    /// A ray from the world origin along +z.
    constexpr Ray() = default;
    /// A ray from `origin` along `direction`, which is normalised here (a zero direction stays zero).
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(direction.Normalized()) {}

    /// Where the ray starts.
    constexpr const Vector3& Origin() const { return origin; }
    /// Moves the start of the ray.
    constexpr void SetOrigin(const Vector3& value) { origin = value; }
    /// The unit direction of the ray.
    constexpr const Vector3& Direction() const { return direction; }
    /// Changes the direction; it is normalised here.
    void SetDirection(const Vector3& value) { direction = value.Normalized(); }
    /// The point `distance` units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    /// "Origin: (x, y, z), Dir: (x, y, z)" with the given number of decimals.
    std::string ToString(int decimals = 1) const;

private:
    Vector3 origin;
    Vector3 direction = Vector3::Forward();
};

/// Writes the text form (tests print rays with it).
std::ostream& operator<<(std::ostream& out, const Ray& ray);

}  // namespace engine
