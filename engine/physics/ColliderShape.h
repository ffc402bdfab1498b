#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The geometry of one collider: a box, a sphere or a capsule, either in the collider's own frame (sizes as
/// written in its fields) or placed in the world (scaled by the object's scale, turned by its rotation).
struct ColliderShape {
    /// The kinds of shape a collider can have.
    enum class Kind { Box, Sphere, Capsule };

    /// Which shape this is.
    Kind kind = Kind::Box;
    /// Centre of the shape.
    Vector3 center;
    /// Orientation of the shape (identity in the collider's own frame).
    Quaternion rotation = Quaternion::Identity();
    /// Box: half the size on each axis.
    Vector3 halfExtents;
    /// Sphere and capsule: the radius.
    float radius = 0.0f;
    /// Capsule: distance from the centre to the centre of each end sphere (0 for a capsule that is a sphere).
    float halfHeight = 0.0f;
    /// Capsule: the long axis, 0 = x, 1 = y, 2 = z, in the shape's own frame.
    int axis = 1;

    /// World position of the capsule's end-sphere centres (both the centre for other kinds).
    void CapsuleEnds(Vector3& outA, Vector3& outB) const;

    friend bool operator==(const ColliderShape& a, const ColliderShape& b) {
        return a.kind == b.kind && a.center.Equals(b.center) && a.rotation.x == b.rotation.x &&
               a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w &&
               a.halfExtents.Equals(b.halfExtents) && a.radius == b.radius && a.halfHeight == b.halfHeight &&
               a.axis == b.axis;
    }
};

}  // namespace engine
