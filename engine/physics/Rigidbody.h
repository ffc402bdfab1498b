#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/scene/Component.h"

namespace engine {

struct BodyProxy;

/// A body moved by the physics simulation (or, when kinematic, by its transform and MovePosition).
///
/// The body takes part while it is enabled and its object active; its shape is the first solid collider on
/// its own object (see Collider). Fields may be written directly at any time: the world picks the changes up
/// before the next step. A dynamic body writes its pose to the transform after each step in which it moved;
/// setting the transform moves the body there (a teleport) before the next step or query.
class Rigidbody final : public Component {
    ENGINE_TYPE(Rigidbody, Component)
public:
    ~Rigidbody() override;

    /// Mass; a zero or negative mass is reported and 1 is used instead.
    float mass = 1.0f;
    /// Linear drag: the velocity shrinks by a factor 1 / (1 + drag·h) per fixed step h.
    float drag = 0.0f;
    /// Angular drag, like `drag` for the spin.
    float angularDrag = 0.05f;
    /// Whether gravity accelerates the body.
    bool useGravity = true;
    /// A kinematic body ignores forces and gravity and is moved by its transform or MovePosition.
    bool isKinematic = false;
    /// Axes the body may not move along or turn about.
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    /// Linear velocity (world units per second).
    Vector3 Velocity() const;
    /// Sets the velocity; it takes effect at the next step and wakes the body.
    void SetVelocity(const Vector3& v);
    /// Angular velocity (radians per second, world axes).
    Vector3 AngularVelocity() const;
    /// Sets the angular velocity.
    void SetAngularVelocity(const Vector3& w);
    /// The body's own position (its object's position as the simulation has it).
    Vector3 Position() const;
    /// Teleports the body and its object.
    void SetPosition(const Vector3& p);
    /// The body's own rotation.
    Quaternion Rotation() const;
    /// Teleports the body's rotation and its object's.
    void SetRotation(const Quaternion& q);
    /// Adds a force, impulse, velocity change or acceleration (see ForceMode); applied at the next step.
    /// Kinematic bodies ignore forces.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque the same way (radians per second for the velocity-change modes).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Moves a kinematic body to `p` during the next step (it pushes what it meets); teleports a dynamic one.
    void MovePosition(const Vector3& p);
    /// Turns a kinematic body to `q` during the next step; teleports a dynamic one.
    void MoveRotation(const Quaternion& q);
    /// True while the simulation has put the body to rest.
    bool IsSleeping() const;
    /// Puts the body to rest until something touches it or it is woken.
    void Sleep();
    /// Wakes the body.
    void WakeUp();
    /// The mass the simulation uses (mass, or 1 when mass is not positive).
    float EffectiveMass() const { return mass > 0.0f ? mass : 1.0f; }

    /// Where to draw the body `alpha` (0..1) of the way from its pose before the last physics step to its pose
    /// after it. False when the body's transform was moved since that step (a teleport, a carried body): then
    /// it is drawn where it is. Drawing only: the simulation never reads this.
    bool DrawPose(float alpha, Vector3& outPosition, Quaternion& outRotation) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    BodyProxy* proxy = nullptr;
    // Kept while the body is out of the world, and handed to Bullet when it enters.
    Vector3 velocity;
    Vector3 angularVelocity;
    Vector3 pendingVelocity;
    Vector3 pendingAngular;
    // The transform's pose before and after the last step that wrote it back, and its version after.
    Vector3 drawFromPosition;
    Quaternion drawFromRotation = Quaternion::Identity();
    Vector3 drawToPosition;
    Quaternion drawToRotation = Quaternion::Identity();
    std::uint32_t drawVersion = 0;
    bool drawPoseValid = false;
};

}  // namespace engine
