#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box collider: `size` around `center`, both in the object's local frame.
class BoxCollider final : public Collider {
    ENGINE_TYPE(BoxCollider, Collider)
public:
    /// Centre of the box, local to the object.
    Vector3 center;
    /// Full size on each local axis; a zero or negative size is reported and replaced (see LocalShape).
    Vector3 size = Vector3::One();

    /// The box; a negative size is taken as its absolute value and a zero one as a thin 0.001, with a warning.
    ColliderShape LocalShape() const override;
};

}  // namespace engine
