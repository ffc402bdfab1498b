#pragma once

#include "engine/math/Bounds.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
struct ColliderProxy;

/// Base of the box, sphere and capsule colliders: a shape that takes part in the physics world while the
/// collider is enabled and its object is active.
///
/// A collider belongs to the nearest rigid body on its own object or an ancestor (AttachedRigidbody). The
/// first solid collider on the body's own object is the body's shape; any other collider of the body follows
/// it and reports contacts as part of it, but adds nothing to its mass. A collider without a rigid body is
/// static until its transform first moves, and from then on is moved with its transform (it counts as still
/// in contact records). Transform changes, direct or through a parent, reach the physics world before the
/// next step and before every query.
///
/// Contact hooks: after each fixed step, every pair that touches now and did not touch in the previous step
/// gets its hooks, all trigger pairs first (OnTriggerEnter), then all contact pairs (OnContact), in the order
/// the colliders were enabled (the earlier-enabled collider of the pair first), never in memory order. Each
/// side's hook goes to every component of the collider's object and, when the body sits on another object, of
/// the body's object too, disabled components included, while the object is active. Contacts need a dynamic
/// body on at least one side; triggers need a body (kinematic counts) on one side. A hook may destroy, disable
/// or deactivate anything: every later pair is checked again, and a pair whose collider is gone is skipped.
///
/// Disabling, deactivating or destroying a touching collider removes its pairs without any end hook, and
/// forgets every per-pair ignore set on it. Enabling it again makes a new participant: touching pairs begin
/// again.
class Collider : public Component {
    ENGINE_TYPE(Collider, Component)
public:
    ~Collider() override;

    /// A trigger reports OnTriggerEnter instead of contacts and does not push anything.
    bool isTrigger = false;
    /// Surface friction and bounciness.
    PhysicMaterial material;

    /// The world axis-aligned box around the collider; an empty box while disabled or inactive.
    engine::Bounds Bounds() const;
    /// The rigid body this collider belongs to (own object or nearest ancestor), or null.
    Rigidbody* AttachedRigidbody() const;
    /// The shape in the collider's own frame, from its fields, with bad sizes already made safe.
    virtual ColliderShape LocalShape() const = 0;
    /// The shape placed in the world (scaled, turned and moved by the transform).
    ColliderShape WorldShape() const;
    /// The point on or in the collider nearest to `position`.
    Vector3 ClosestPoint(const Vector3& position) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Logs one warning per distinct bad value (the collider keeps working with the safe value).
    void WarnOnce(const char* what, float value) const;

private:
    friend class PhysicsWorld;
    ColliderProxy* proxy = nullptr;
    mutable float lastWarnedValue = 0.0f;
    mutable const char* lastWarnedWhat = nullptr;
};

}  // namespace engine
