#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere collider of `radius` around `center` (local frame; the largest axis scale scales the radius).
class SphereCollider final : public Collider {
    ENGINE_TYPE(SphereCollider, Collider)
public:
    /// Centre of the sphere, local to the object.
    Vector3 center;
    /// Radius; a zero or negative radius is reported and replaced (see LocalShape).
    float radius = 0.5f;

    /// The sphere; a negative radius is taken as its absolute value and a zero one as 0.001, with a warning.
    ColliderShape LocalShape() const override;
};

}  // namespace engine
