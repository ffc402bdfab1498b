#pragma once

// Private to engine/physics: the Bullet world behind the components and the Physics queries.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Vector3.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/SubstepPlanner.h"

namespace engine {

class Collider;
class MaterialDynamicsWorld;
class PairFilter;
class PhysicsDispatcher;
class Rigidbody;

/// The one physics world of the process, made when the first collider or rigid body comes to life and
/// dropped when the runtime resets. It is stepped once per fixed step in the PhysicsSimulate phase.
///
/// Components only register and unregister; everything else (shape sizes, flags, layers, moved transforms)
/// is found by comparing what Bullet was last told with the components' fields before each step and query,
/// so plain field writes from game code take effect like setter calls.
class PhysicsWorld {
public:
    /// The world, or null when none was made yet.
    static PhysicsWorld* Current();
    /// The world, made on first use.
    static PhysicsWorld& Get();
    /// Drops the world; every proxy goes with it.
    static void Drop();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    /// Brings Bullet up to date with the components (structure, fields, moved transforms).
    void Sync();
    /// Runs one fixed step of `h` seconds in substeps, writes poses back and delivers the new contacts.
    void Step(float h);

    /// Per-pair ignoring (symmetric); takes effect from the next step.
    void SetIgnored(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    /// Called when the layer collision matrix changed: every pair is filtered again.
    void RefilterAll();
    /// Gravity for bodies that use it.
    void SetGravity(const Vector3& g);

    btDiscreteDynamicsWorld& Bullet();
    const std::vector<ColliderProxy*>& Colliders() const { return colliders; }
    static ColliderProxy* ProxyOf(const btCollisionObject* object) {
        return static_cast<ColliderProxy*>(object->getUserPointer());
    }
    /// The proxy of a live collider, or null.
    static ColliderProxy* ProxyOf(const Collider& collider);
    /// The proxy of a live rigid body, or null.
    static BodyProxy* ProxyOf(const Rigidbody& body);

    /// Fixed steps and Bullet substeps run by every world since the program started.
    static inline long long stepsTaken = 0;
    static inline long long substepsTaken = 0;

private:
    void RebuildStructure();
    void SyncCollider(ColliderProxy& p);
    void SyncBody(BodyProxy& b);
    void BuildShape(ColliderProxy& p);
    void AddObject(ColliderProxy& p);
    void RemoveObject(ColliderProxy& p);
    void AddBody(BodyProxy& b);
    void RemoveBody(BodyProxy& b);
    void ApplyBodySettings(BodyProxy& b);
    void PlaceCollider(ColliderProxy& p, bool teleport);
    void WriteBack(BodyProxy& b);
    btTransform BodyPoseFromTransform(const BodyProxy& b) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<PhysicsDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<PairFilter> filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<MaterialDynamicsWorld> world;

    std::vector<ColliderProxy*> colliders;
    std::vector<BodyProxy*> bodies;
    bool structureDirty = false;
    std::uint64_t nextSerial = 1;
    ContactTracker tracker;
    float fixedStep = 0.02f;
    SubstepPlanner planner;
};

}  // namespace engine
