/*
 * Turns the box's fields into a local shape of half sizes, replacing unusable sizes on the way.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER(BoxCollider, "engine.physics") {
    Field("center", &BoxCollider::center);
    Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center;
    Vector3 safe = size;
    for (int i = 0; i < 3; ++i) {
        // Written as a negation so that NaN is caught too: -2 becomes 2, while 0 and NaN become
        // 0.001.
        if (!(safe[i] > 0.0f)) {
            WarnOnce("size", safe[i]);
            safe[i] = std::isfinite(safe[i]) && safe[i] < 0.0f ? -safe[i] : 0.001f;
        }
    }
    shape.halfExtents = safe * 0.5f;
    return shape;
}

}  // namespace engine
