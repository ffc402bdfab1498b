/*
 * Copies a rigid body's fields into its Bullet body and records in the proxy the drag, gravity and
 * constraint values that were handed over. The kinematic state is read from the proxy, so it must
 * be current before Apply runs.
 */
#include "engine/physics/BodySettings.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

btVector3 BodySettings::Frozen(const btVector3& v, RigidbodyConstraints c, bool linear) {
    // Linear axis bits start at bit 1 and angular ones at bit 4; after the shift x, y and z are 1,
    // 2 and 4.
    const int bits = static_cast<int>(c) >> (linear ? 1 : 4);
    return btVector3((bits & 1) ? 0.0f : v.x(), (bits & 2) ? 0.0f : v.y(), (bits & 4) ? 0.0f : v.z());
}

// Bullet damps by (1 - d)^dt per substep, so over a whole step (1 - d)^h must equal 1 / (1 + drag·h).
float BodySettings::DampingFor(float drag, float h) {
    if (drag <= 0.0f || h <= 0.0f)
        return 0.0f;
    // With drag 1 and h 0.02 this is 1 - (1 / 1.02)^50, about 0.63.
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * h), 1.0f / h), 0.0f, 1.0f);
}

void BodySettings::Apply(BodyProxy& b, float h) {
    Rigidbody& body = *b.body;
    btRigidBody& rb = *b.rb;
    b.drag = body.drag;
    b.angularDrag = body.angularDrag;
    b.useGravity = body.useGravity;
    b.constraints = body.constraints;
    rb.setDamping(DampingFor(body.drag, h), DampingFor(body.angularDrag, h));
    rb.setLinearFactor(Frozen(btVector3(1, 1, 1), body.constraints, true));
    rb.setAngularFactor(Frozen(btVector3(1, 1, 1), body.constraints, false));
    if (!b.isKinematic) {
        const float mass = body.EffectiveMass();
        // Without a shape the inertia stays at the mass on each axis, because Bullet reads a zero
        // component as an axis that cannot turn.
        btVector3 inertia(mass, mass, mass);
        if (b.primary != nullptr)
            b.primary->shape->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        // setMassProps changes only the local inertia; this refreshes the world-space tensor.
        rb.updateInertiaTensor();
    }
    const Vector3 g = body.useGravity && !b.isKinematic ? PhysicsSettings::Get().gravity : Vector3::Zero();
    rb.setGravity(BulletConvert::ToBt(g));
}

}  // namespace engine
