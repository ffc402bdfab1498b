#pragma once

// Private to engine/physics: what the world keeps for one live rigid body.

#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/KinematicMotionState.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;
struct ColliderProxy;

/// The Bullet side of one live rigid body. Owned by the world; lives from the body's enable to its disable.
struct BodyProxy {
    Rigidbody* body = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    int index = -1;

    std::unique_ptr<btRigidBody> rb;
    KinematicMotionState motion;
    btEmptyShape empty;
    /// The collider whose shape the body uses, or null (then the body has no shape and touches nothing).
    ColliderProxy* primary = nullptr;
    bool inWorld = false;
    bool needsRebuild = true;

    // Field values Bullet was last given.
    float mass = -1.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    /// Velocity at the start of the current step (contact records use it).
    Vector3 velocityBefore;
    /// Velocity change waiting for the next step (AddForce).
    Vector3 pendingVelocity;
    Vector3 pendingAngular;
    /// Where a kinematic body goes during the next step, and whether MovePosition/MoveRotation asked for it
    /// (then the transform follows after the step).
    btTransform kinematicTarget = btTransform::getIdentity();
    bool moveRequested = false;
    std::uint32_t poseVersion = 0;
    /// Pose before the step, to skip writing back bodies that did not move.
    btTransform poseBefore = btTransform::getIdentity();
};

}  // namespace engine
