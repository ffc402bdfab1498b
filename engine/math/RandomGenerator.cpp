#include "engine/math/RandomGenerator.h"

#include <cmath>

namespace engine {

// The point draws reject samples from the enclosing cube or square: exactly uniform, and the expected number of
// tries is below two.

Vector3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        float sqrMagnitude = p.SqrMagnitude();
        // Points very near the centre would magnify rounding when pushed out to the surface.
        if (sqrMagnitude <= 1.0f && sqrMagnitude > 1e-4f) {
            return p / std::sqrt(sqrMagnitude);
        }
    }
}

Vector2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Quaternion RandomGenerator::RotationUniform() {
    // Shoemake's method: three uniform numbers give a uniformly distributed unit quaternion.
    float u1 = Value();
    float u2 = Value() * 2.0f * Mathf::PI;
    float u3 = Value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1);
    float b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

}  // namespace engine
