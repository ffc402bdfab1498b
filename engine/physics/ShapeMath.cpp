/*
 * Geometry on collider shapes already placed in the world, worked out without Bullet. ClosestPoint
 * is the core: Contains and OverlapsSphere both ask it for the nearest point of the shape and
 * compare a squared distance. A capsule is treated as a segment with a radius, so ClosestPoint and
 * WorldBounds first get its ends from CapsuleEnds. Nothing is stored between calls.
 */
#include "engine/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ColliderShape::CapsuleEnds(Vector3& outA, Vector3& outB) const {
    if (kind != Kind::Capsule) {
        outA = outB = center;
        return;
    }
    Vector3 local;
    // halfHeight reaches to the centre of each round cap, not to its tip; callers add the radius
    // themselves.
    local[axis] = halfHeight;
    Vector3 offset = rotation * local;
    outA = center - offset;
    outB = center + offset;
}

Vector3 ShapeMath::ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // A capsule with no height has coinciding ends, and dividing by their zero distance would give
    // NaN.
    if (len2 <= 0.0f)
        return a;
    // t is the share of the way from a to b: for a = (0,0,0), b = (4,0,0) and p = (1,3,0) it is 4
    // / 16 = 0.25, giving (1,0,0).
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Vector3 ShapeMath::ClosestPoint(const ColliderShape& shape, const Vector3& p) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // In the box's own frame each axis clamps separately; half extents must not be
            // negative, since std::clamp needs low <= high.
            Vector3 local = Quaternion::Inverse(shape.rotation) * (p - shape.center);
            Vector3 clamped(std::clamp(local.x, -shape.halfExtents.x, shape.halfExtents.x),
                            std::clamp(local.y, -shape.halfExtents.y, shape.halfExtents.y),
                            std::clamp(local.z, -shape.halfExtents.z, shape.halfExtents.z));
            return shape.center + shape.rotation * clamped;
        }
        case ColliderShape::Kind::Sphere: {
            Vector3 d = p - shape.center;
            float dist = d.Magnitude();
            // The inside case also catches a distance of 0 before the division.
            return dist <= shape.radius ? p : shape.center + d * (shape.radius / dist);
        }
        case ColliderShape::Kind::Capsule: {
            Vector3 a, b;
            shape.CapsuleEnds(a, b);
            Vector3 axisPoint = ClosestOnSegment(a, b, p);
            Vector3 d = p - axisPoint;
            float dist = d.Magnitude();
            return dist <= shape.radius ? p : axisPoint + d * (shape.radius / dist);
        }
    }
    return p;
}

bool ShapeMath::Contains(const ColliderShape& shape, const Vector3& p) {
    Vector3 c = ClosestPoint(shape, p);
    // The limit is squared, so points up to about 1e-6 away count; this absorbs rounding from
    // turning p into the box's frame and back.
    return (c - p).SqrMagnitude() <= 1e-12f;
}

bool ShapeMath::OverlapsSphere(const ColliderShape& shape, const Vector3& center, float radius) {
    Vector3 c = ClosestPoint(shape, center);
    return (c - center).SqrMagnitude() <= radius * radius;
}

Bounds ShapeMath::WorldBounds(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // Each world axis spans the sum of the box's local axes projected onto it.
            Vector3 ax = shape.rotation * Vector3(shape.halfExtents.x, 0, 0);
            Vector3 ay = shape.rotation * Vector3(0, shape.halfExtents.y, 0);
            Vector3 az = shape.rotation * Vector3(0, 0, shape.halfExtents.z);
            Vector3 ext(std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                        std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                        std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z));
            return Bounds(shape.center, ext * 2.0f);
        }
        case ColliderShape::Kind::Sphere:
            return Bounds(shape.center, Vector3::One() * (shape.radius * 2.0f));
        case ColliderShape::Kind::Capsule: {
            Vector3 a, b;
            shape.CapsuleEnds(a, b);
            Vector3 r = Vector3::One() * shape.radius;
            return Bounds::FromMinMax(Vector3::Min(a, b) - r, Vector3::Max(a, b) + r);
        }
    }
    return Bounds();
}

}  // namespace engine
