#pragma once

// Private to engine/physics: what the world keeps for one live collider.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
struct BodyProxy;

/// The Bullet side of one live collider. Owned by the world; lives from the collider's enable to its disable.
struct ColliderProxy {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// Unique per registration: a collider enabled again is a new participant for contact tracking.
    std::uint64_t serial = 0;
    /// Index in the world's collider list.
    int index = -1;

    /// The rigid body this collider belongs to (own object or ancestor), or null.
    BodyProxy* body = nullptr;
    /// True when this collider is its body's shape (the body's btRigidBody is its collision object).
    bool primary = false;

    std::unique_ptr<btCollisionShape> shape;
    /// The collider's own collision object; unused for a primary collider.
    std::unique_ptr<btCollisionObject> own;
    /// What Bullet knows this collider as: `own`, or the body's rigid body.
    btCollisionObject* object = nullptr;
    bool inWorld = false;
    /// A collider without a body starts static; it turns kinematic the first time its transform moves.
    bool moving = false;
    /// The pair filter must be asked again (layer, trigger or ignore changes): re-add before the next step.
    bool needsReadd = false;

    // What Bullet was last told, compared every step to find changes made through the fields.
    ColliderShape localShape;
    Vector3 scale = Vector3::One();
    bool isTrigger = false;
    int layer = 0;
    PhysicMaterial material;
    std::uint32_t poseVersion = 0;
    /// Shape centre in the body's frame (scaled): Bullet's body origin sits there.
    Vector3 offset;

    /// Colliders this one ignores (Physics::IgnoreCollision), by handle; both sides hold the entry.
    std::vector<ObjectHandle> ignored;
};

}  // namespace engine
