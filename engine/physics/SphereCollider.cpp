/*
 * Registers the sphere collider's two fields and turns them into a shape with a usable radius.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER(SphereCollider, "engine.physics") {
    Field("center", &SphereCollider::center);
    Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = center;
    shape.radius = radius;
    // The negated test also catches NaN: -2 becomes 2, while 0 and NaN become 0.001.
    if (!(radius > 0.0f)) {
        WarnOnce("radius", radius);
        shape.radius = std::isfinite(radius) && radius < 0.0f ? -radius : 0.001f;
    }
    return shape;
}

}  // namespace engine
