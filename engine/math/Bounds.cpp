/*
 * Implements the ray test and the text form of Bounds.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <ostream>
#include <utility>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& outDistance) const {
    // Slab test: clip the ray's parameter range against each pair of faces in turn.
    Vector3 lo = Min();
    Vector3 hi = Max();
    const Vector3& origin = ray.Origin();
    const Vector3& direction = ray.Direction();
    // Starting at 0 cuts off the part behind the origin: a box behind the ray misses, and a start
    // inside reports 0.
    float enter = 0.0f;
    float leave = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis];
        float d = direction[axis];
        // A ray parallel to these faces never crosses them, and dividing by zero must be avoided,
        // so the origin alone decides.
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A negative direction meets the upper face first: for faces at -1 and 1, origin 5 and
        // direction -1, the values 6 and 4 are swapped to 4 and 6.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = Mathf::Max(enter, t0);
        leave = Mathf::Min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    outDistance = enter;
    return true;
}

std::string Bounds::ToString(int decimals) const {
    return "Center: " + center.ToString(decimals) + ", Extents: " + extents.ToString(decimals);
}

std::ostream& operator<<(std::ostream& out, const Bounds& bounds) {
    return out << bounds.ToString();
}

}  // namespace engine
