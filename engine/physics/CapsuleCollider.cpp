/*
 * Builds the local capsule from its fields, replacing unusable values and turning the total height
 * into the half distance between the end-sphere centres.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER(CapsuleCollider, "engine.physics") {
    Field("center", &CapsuleCollider::center);
    Field("radius", &CapsuleCollider::radius);
    Field("height", &CapsuleCollider::height);
    Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center;
    shape.radius = radius;
    if (!(radius > 0.0f)) {
        WarnOnce("radius", radius);
        shape.radius = std::isfinite(radius) && radius < 0.0f ? -radius : 0.001f;
    }
    float total = height;
    // Zero height is accepted without a warning and gives a sphere.
    if (!(total >= 0.0f) || !std::isfinite(total)) {
        WarnOnce("height", total);
        total = 0.0f;
    }
    shape.axis = direction;
    if (direction < 0 || direction > 2) {
        WarnOnce("direction", static_cast<float>(direction));
        shape.axis = 1;
    }
    // Uses the corrected radius: height 2 with radius 0.5 gives 0.5, while height 0.6 would give
    // -0.2 and is clamped to 0.
    shape.halfHeight = std::max(total * 0.5f - shape.radius, 0.0f);
    return shape;
}

}  // namespace engine
