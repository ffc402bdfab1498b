#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

/// Exact geometric tests on world-placed collider shapes, used by the queries that need no Bullet call.
class ShapeMath {
public:
    /// The point of the shape (surface or inside) nearest to `p`; `p` itself when it is inside.
    static Vector3 ClosestPoint(const ColliderShape& shape, const Vector3& p);
    /// True when `p` lies inside the shape or on its surface.
    static bool Contains(const ColliderShape& shape, const Vector3& p);
    /// True when the sphere touches or overlaps the shape.
    static bool OverlapsSphere(const ColliderShape& shape, const Vector3& center, float radius);
    /// The world axis-aligned box around the shape.
    static Bounds WorldBounds(const ColliderShape& shape);
    /// The point of segment a-b nearest to `p`.
    static Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p);
};

}  // namespace engine
