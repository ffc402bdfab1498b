#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

/// One point of a contact, seen from the collider that receives the contact hook.
struct ContactPoint {
    /// World position of the point (midway between the two surfaces).
    Vector3 point;
    /// Unit normal pointing from the other collider toward the receiving one.
    Vector3 normal;
    /// Distance between the surfaces; 0 or negative while they touch or overlap.
    float separation = 0.0f;
    /// The receiving collider.
    Collider* thisCollider = nullptr;
    /// The other collider.
    Collider* otherCollider = nullptr;
};

}  // namespace engine
