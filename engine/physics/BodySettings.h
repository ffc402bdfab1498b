#pragma once

// Private to engine/physics.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

/// Hands a rigid body's fields (drag, constraints, mass, gravity) to its Bullet body.
class BodySettings {
public:
    /// Applies the body's current fields; `h` is the fixed step the drag is meant for.
    static void Apply(BodyProxy& b, float h);
    /// `v` with the components of frozen axes set to zero (linear or angular constraint bits).
    static btVector3 Frozen(const btVector3& v, RigidbodyConstraints c, bool linear);
    /// Bullet's damping that shrinks a velocity by 1 / (1 + drag·h) over one step of h, applied in substeps.
    static float DampingFor(float drag, float h);
};

}  // namespace engine
