#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// What a contact hook receives when its collider starts touching another, from the receiver's point of view.
///
/// The record lives only for the duration of the hook call; keep the Refs, not the record. The raw collider
/// pointers in `contacts` are valid during the call unless a hook destroys a collider immediately.
struct Collision {
    /// Most points a contact reports (a Bullet manifold holds at most four).
    static constexpr int kMaxContacts = 4;

    /// The other collider.
    Ref<Collider> collider;
    /// The other collider's rigid body; null for a collider without one.
    Ref<Rigidbody> rigidbody;
    /// The other collider's scene object.
    Ref<GameObject> gameObject;
    /// The other collider's transform.
    Ref<Transform> transform;
    /// The contact points; the first `contactCount` entries are used.
    std::array<ContactPoint, kMaxContacts> contacts{};
    /// Number of used entries of `contacts` (at least 1).
    int contactCount = 0;
    /// Total impulse the solver applied to the receiver to resolve the pair during the step.
    Vector3 impulse;
    /// The other body's velocity minus the receiver's, both as they were before the step (a collider without a
    /// dynamic rigid body counts as still), so it is the approach speed, not the speed after the bounce.
    Vector3 relativeVelocity;

    /// Point `index` (0 .. ContactCount()-1).
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
    /// Number of contact points.
    int ContactCount() const { return contactCount; }
};

}  // namespace engine
