#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// A soft round shadow on the ground under its object (characters, balls): a dark disc that fades out at its
/// edge and grows lighter and wider as the object rises, so height and contact read at a glance. It follows
/// the object as drawn (interpolated between physics steps).
class BlobShadow : public Component {
    ENGINE_TYPE(BlobShadow, Component)
public:
    BlobShadow() = default;

    /// Radius of the shadow of the object standing on the ground, in world units.
    float radius = 0.45f;
    /// Darkness of the shadow's middle on the ground, 0 (none) to 1 (black).
    float opacity = 0.38f;
    /// Height of the ground the shadow lies on.
    float groundHeight = 0.0f;

    /// The shadow's centre, diameter and darkness for the object drawn at `position`.
    void Shape(const Vector3& position, Vector3& outCenter, float& outDiameter, float& outOpacity) const;
};

}  // namespace engine
