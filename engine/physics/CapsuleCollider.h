#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule collider: total `height` (end caps included) along local axis `direction`, of `radius`.
class CapsuleCollider final : public Collider {
    ENGINE_TYPE(CapsuleCollider, Collider)
public:
    /// Centre of the capsule, local to the object.
    Vector3 center;
    /// Radius of the capsule.
    float radius = 0.5f;
    /// Total height, end caps included; a height below twice the radius makes a sphere.
    float height = 2.0f;
    /// Long axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;

    /// The capsule; bad radius, height or direction are reported and replaced by safe values.
    ColliderShape LocalShape() const override;
};

}  // namespace engine
