#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Where a ray or a sweep hit a collider. The pointers stay valid until the collider is destroyed; a query
/// result kept across frames should be re-checked with a Ref.
struct RaycastHit {
    /// World position of the hit.
    Vector3 point;
    /// Surface normal at the hit, world space, unit length.
    Vector3 normal;
    /// Distance from the ray's origin to the hit.
    float distance = 0.0f;
    /// The collider hit; null in an empty record.
    Collider* collider = nullptr;
    /// The rigid body the collider belongs to, or null.
    Rigidbody* rigidbody = nullptr;
    /// The collider's transform.
    Transform* transform = nullptr;
};

}  // namespace engine
