/*
 * Velocity reads and writes go to the live Bullet body when the proxy has one, and otherwise to
 * values kept in the component. Teleports change the transform first and then ask the world to
 * sync, while forces and torques are turned into velocity changes that add up until the world
 * collects them. Kinematic moves only set a target pose in the proxy. Bullet's origin is the
 * object's position plus the rotated offset of the primary collider, so code crossing that border
 * adds or removes the offset.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER(Rigidbody, "engine.physics") {
    Field("mass", &Rigidbody::mass);
    Field("drag", &Rigidbody::drag);
    Field("angularDrag", &Rigidbody::angularDrag);
    Field("useGravity", &Rigidbody::useGravity);
    Field("isKinematic", &Rigidbody::isKinematic);
    Field("constraints", &Rigidbody::constraints);
}

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Returns true when the caller must drop the value. A NaN or infinity handed to Bullet would
// spread from this body to whatever it touches.
bool Reject(const Rigidbody& body, const Vector3& v, const char* what) {
    if (Finite(v))
        return false;
    Log::Warning(std::string("Rigidbody on \"") + body.Name() + "\": " + what + " " + v.ToString(3) +
                     " is not finite and was ignored",
                 &body);
    return true;
}
}  // namespace

// Uses Current() rather than Get(), so a body destroyed after the world was dropped does not make
// a new world.
Rigidbody::~Rigidbody() {
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Remove(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Remove(*this);
}

Vector3 Rigidbody::Velocity() const {
    return proxy != nullptr && proxy->rb ? BulletConvert::FromBt(proxy->rb->getLinearVelocity()) : velocity;
}

// The field is written even when a Bullet body exists. A zero velocity does not activate the body,
// so code that keeps writing zero lets it stay asleep.
void Rigidbody::SetVelocity(const Vector3& v) {
    if (Reject(*this, v, "velocity"))
        return;
    velocity = v;
    if (proxy != nullptr && proxy->rb) {
        proxy->rb->setLinearVelocity(BulletConvert::ToBt(v));
        if (!v.Equals(Vector3::Zero()))
            proxy->rb->activate();
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return proxy != nullptr && proxy->rb ? BulletConvert::FromBt(proxy->rb->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (Reject(*this, w, "angular velocity"))
        return;
    angularVelocity = w;
    if (proxy != nullptr && proxy->rb) {
        proxy->rb->setAngularVelocity(BulletConvert::ToBt(w));
        if (!w.Equals(Vector3::Zero()))
            proxy->rb->activate();
    }
}

Vector3 Rigidbody::Position() const {
    // Bullet's pose counts only while the transform still has the version the proxy recorded. Once
    // game code moves the transform, the transform is newer and is returned instead.
    if (proxy != nullptr && proxy->rb && proxy->inWorld && proxy->poseVersion == GetTransform()->PoseVersion()) {
        const btTransform& pose = proxy->rb->getWorldTransform();
        const Quaternion q = BulletConvert::FromBt(pose.getRotation());
        const Vector3 offset = proxy->primary != nullptr ? proxy->primary->offset : Vector3::Zero();
        // With offset (0, 1, 0), no rotation and a Bullet origin at y = 3, the object is at y = 2.
        return BulletConvert::FromBt(pose.getOrigin()) - q * offset;
    }
    return GetTransform()->Position();
}

void Rigidbody::SetPosition(const Vector3& p) {
    if (Reject(*this, p, "position"))
        return;
    GetTransform()->SetPosition(p);
    // Syncing at once gives Bullet the new pose before this call returns, instead of at the next
    // step or query.
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Sync();
}

Quaternion Rigidbody::Rotation() const {
    if (proxy != nullptr && proxy->rb && proxy->inWorld && proxy->poseVersion == GetTransform()->PoseVersion())
        return BulletConvert::FromBt(proxy->rb->getWorldTransform().getRotation());
    return GetTransform()->Rotation();
}

void Rigidbody::SetRotation(const Quaternion& q) {
    GetTransform()->SetRotation(q);
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Sync();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (Reject(*this, force, "force") || isKinematic)
        return;
    const float h = Time::FixedDeltaTime();
    Vector3 dv;
    switch (mode) {
        case ForceMode::Force:
            // With mass 2, force 10 and h = 0.02 this adds 0.1 to the velocity; the same value as
            // an Impulse adds 5, with no h involved.
            dv = force * (h / EffectiveMass());
            break;
        case ForceMode::Impulse:
            dv = force / EffectiveMass();
            break;
        case ForceMode::VelocityChange:
            dv = force;
            break;
        case ForceMode::Acceleration:
            dv = force * h;
            break;
    }
    if (proxy != nullptr)
        proxy->pendingVelocity += dv;
    else
        pendingVelocity += dv;
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (Reject(*this, torque, "torque") || isKinematic)
        return;
    // Torques act through the inverse inertia, which only Bullet knows; approximate with a unit inertia per
    // unit mass, which is exact for the velocity-change modes.
    const float h = Time::FixedDeltaTime();
    // VelocityChange keeps this value unscaled; the other modes replace it below.
    Vector3 dw = torque;
    if (mode == ForceMode::Force)
        dw = torque * (h / EffectiveMass());
    else if (mode == ForceMode::Impulse)
        dw = torque / EffectiveMass();
    else if (mode == ForceMode::Acceleration)
        dw = torque * h;
    if (proxy != nullptr)
        proxy->pendingAngular += dw;
    else
        pendingAngular += dw;
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (Reject(*this, p, "target position"))
        return;
    // Both flags must agree. Just after isKinematic is switched, the proxy still holds the old
    // setting until the next sync, so the move is done as a teleport.
    if (proxy == nullptr || !proxy->rb || !isKinematic || !proxy->isKinematic) {
        SetPosition(p);
        return;
    }
    const btTransform& current = proxy->kinematicTarget;
    const Quaternion q = BulletConvert::FromBt(current.getRotation());
    const Vector3 offset = proxy->primary != nullptr ? proxy->primary->offset : Vector3::Zero();
    // The offset is turned by the target's rotation, not the current one, so a MoveRotation made
    // earlier in the same step is respected.
    proxy->kinematicTarget.setOrigin(BulletConvert::ToBt(p + q * offset));
    proxy->moveRequested = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (proxy == nullptr || !proxy->rb || !isKinematic || !proxy->isKinematic) {
        SetRotation(q);
        return;
    }
    const Vector3 offset = proxy->primary != nullptr ? proxy->primary->offset : Vector3::Zero();
    const Quaternion old = BulletConvert::FromBt(proxy->kinematicTarget.getRotation());
    // Recovers the object position the target stands for, so the turn pivots about the object's
    // origin and not the collider's centre. With the object at zero, offset (1, 0, 0) and a
    // quarter turn about z, the target origin goes from (1, 0, 0) to (0, 1, 0).
    const Vector3 origin = BulletConvert::FromBt(proxy->kinematicTarget.getOrigin()) - old * offset;
    proxy->kinematicTarget = BulletConvert::Pose(origin + q * offset, q);
    proxy->moveRequested = true;
}

bool Rigidbody::IsSleeping() const {
    return proxy != nullptr && proxy->rb && proxy->rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (proxy == nullptr || !proxy->rb || isKinematic)
        return;
    // Clearing both velocities keeps the body from resuming its old motion when it is woken.
    proxy->rb->setLinearVelocity(btVector3(0, 0, 0));
    proxy->rb->setAngularVelocity(btVector3(0, 0, 0));
    proxy->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // The true forces activation; without it Bullet skips static and kinematic objects.
    if (proxy != nullptr && proxy->rb)
        proxy->rb->activate(true);
}

bool Rigidbody::DrawPose(float alpha, Vector3& outPosition, Quaternion& outRotation) const {
    const Transform* t = GetTransform();
    // A differing version means the transform moved after the step that recorded these poses, and
    // blending would smear the jump. The outputs are left untouched when this returns false.
    if (!drawPoseValid || t->PoseVersion() != drawVersion)
        return false;
    alpha = Mathf::Clamp01(alpha);
    outPosition = Vector3::Lerp(drawFromPosition, drawToPosition, alpha);
    outRotation = Quaternion::Slerp(drawFromRotation, drawToRotation, alpha);
    return true;
}

}  // namespace engine
