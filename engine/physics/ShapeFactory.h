#pragma once

// Private to engine/physics.

#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

/// Makes the Bullet shape of a collider from its own-frame shape and its object's scale.
class ShapeFactory {
public:
    /// The shape, scaled; sizes too small for Bullet are raised to a tenth of a millimetre.
    static std::unique_ptr<btCollisionShape> Make(const ColliderShape& local, const Vector3& scale);
};

}  // namespace engine
