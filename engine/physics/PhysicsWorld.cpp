/*
 * Mirrors registered colliders and rigid bodies into a Bullet world, steps it and writes the
 * resulting poses back to the transforms. Registration only creates a proxy and marks the
 * structure dirty; Sync() later decides which collider shapes which body, builds the Bullet
 * objects and compares each proxy's remembered values with the live components. Step() syncs
 * first, splits the fixed step into substeps, then writes poses back and dispatches the collected
 * contacts. A body's primary collider has no Bullet object of its own: it shares the body's, so
 * adding, removing and reshaping it goes through the body.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletPool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MaterialDynamicsWorld.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeFactory.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

PhysicsWorld*& Instance() {
    static PhysicsWorld* world = nullptr;
    return world;
}

// Registers the step and reset hooks once per process. The flag outlives Drop(), so a replacement
// world adds no second step hook, and the step hook looks the world up on each call instead of
// keeping a pointer that Drop() would leave dangling.
void HookSystemsOnce() {
    static bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    Systems::Register(SystemPhase::PhysicsSimulate, 0, [] {
        if (PhysicsWorld* w = PhysicsWorld::Current())
            w->Step(Time::FixedDeltaTime());
    });
    Systems::RegisterReset([] {
        PhysicsWorld::Drop();
        PhysicsSettings::Reset();
    });
}

// Bullet also solves points that are still a little apart, aiming to close the gap exactly within the substep;
// a bouncy ball then leaves with its bounce minus gap / substep and loses speed at every wall. Solving only
// points that really touch keeps the bounce whole; the substeps keep fast balls from passing through walls.
constexpr float kProcessingThreshold = 0.0f;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// --- lifetime -----------------------------------------------------------------------------------------------

PhysicsWorld* PhysicsWorld::Current() {
    return Instance();
}

// Creates the world on first use, while Current() returns null when there is none. The step hook
// uses Current(), so a scene that never asks for physics does not get a world just by stepping.
PhysicsWorld& PhysicsWorld::Get() {
    if (Instance() == nullptr) {
        HookSystemsOnce();
        Instance() = new PhysicsWorld();
    }
    return *Instance();
}

void PhysicsWorld::Drop() {
    delete Instance();
    Instance() = nullptr;
}

PhysicsWorld::PhysicsWorld() {
    // Naming the pool links it in, and it installs itself before main.
    (void)BulletPool::Installed();
    // These objects are handed on as raw pointers: the configuration must exist before the
    // dispatcher, all of them before the world, and none may be released while the world still
    // uses it.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<PhysicsDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    filter = std::make_unique<PairFilter>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<MaterialDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // Static colliders never move on their own: their boxes are refreshed when their transform moves.
    world->setForceUpdateAllAabbs(false);
    // Resolve every penetration by moving positions, never by adding velocity: otherwise a ball that sinks a
    // little into a wall leaves faster than it came and bouncy balls gain speed with every hit.
    world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    // The solver stops iterating once its impulses have settled (resting contacts settle in a few rounds).
    world->getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
    world->setGravity(BulletConvert::ToBt(PhysicsSettings::Get().gravity));
    colliders.reserve(64);
    bodies.reserve(32);
}

// Everything leaves the Bullet world before any proxy is deleted, because RemoveBody also writes
// to the body's primary collider proxy. Clearing the components' proxy pointers turns their later
// Remove calls into no-ops.
PhysicsWorld::~PhysicsWorld() {
    for (BodyProxy* b : bodies) {
        RemoveBody(*b);
        b->body->proxy = nullptr;
    }
    for (ColliderProxy* p : colliders) {
        RemoveObject(*p);
        p->collider->proxy = nullptr;
    }
    for (BodyProxy* b : bodies)
        delete b;
    for (ColliderProxy* p : colliders)
        delete p;
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
    return *world;
}

ColliderProxy* PhysicsWorld::ProxyOf(const Collider& collider) {
    return collider.proxy;
}

BodyProxy* PhysicsWorld::ProxyOf(const Rigidbody& body) {
    return body.proxy;
}

// --- registration -------------------------------------------------------------------------------------------

namespace {
constexpr std::size_t kIgnoredPairsReserved = 4;
}  // namespace

// Only registers the collider; its shape and Bullet object are made by the next
// RebuildStructure(). Adding a collider that already has a proxy does nothing.
void PhysicsWorld::Add(Collider& collider) {
    if (collider.proxy != nullptr)
        return;
    auto* p = new ColliderProxy();
    p->collider = &collider;
    p->gameObject = collider.GetGameObject();
    p->transform = collider.GetTransform();
    p->serial = nextSerial++;
    // Room for the pairs a game ignores in play (a ball and the character holding it) without growing then.
    p->ignored.reserve(kIgnoredPairsReserved);
    p->index = static_cast<int>(colliders.size());
    colliders.push_back(p);
    collider.proxy = p;
    structureDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderProxy* p = collider.proxy;
    if (p == nullptr)
        return;
    // Takes this collider's handle out of the other colliders' lists as well, so an ignored pair
    // is forgotten on both sides and does not return if the collider is registered again.
    for (ObjectHandle h : p->ignored) {
        if (auto* other = static_cast<Collider*>(Object::Resolve(h)); other != nullptr && other->proxy != nullptr)
            std::erase(other->proxy->ignored, collider.Handle());
    }
    if (p->primary && p->body != nullptr) {
        // The body's rigid body still points at this shape: take it out before the shape goes.
        RemoveBody(*p->body);
        p->body->primary = nullptr;
        p->body->needsRebuild = true;
    }
    RemoveObject(*p);
    // Fills the gap with the last proxy, so removal takes constant time but changes the order of
    // the list. The moved proxy must get its new index, or its own removal would later hit the
    // wrong slot.
    colliders.back()->index = p->index;
    colliders[static_cast<std::size_t>(p->index)] = colliders.back();
    colliders.pop_back();
    collider.proxy = nullptr;
    delete p;
    structureDirty = true;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.proxy != nullptr)
        return;
    auto* b = new BodyProxy();
    b->body = &body;
    b->gameObject = body.GetGameObject();
    b->transform = body.GetTransform();
    b->index = static_cast<int>(bodies.size());
    bodies.push_back(b);
    body.proxy = b;
    structureDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    BodyProxy* b = body.proxy;
    if (b == nullptr)
        return;
    // Hands the live velocities back to the component, where AddBody reads them if the body is
    // registered again; the proxy that holds the Bullet body is deleted below.
    if (b->rb) {
        body.velocity = BulletConvert::FromBt(b->rb->getLinearVelocity());
        body.angularVelocity = BulletConvert::FromBt(b->rb->getAngularVelocity());
    }
    body.pendingVelocity = b->pendingVelocity;
    body.pendingAngular = b->pendingAngular;
    RemoveBody(*b);
    // Releases every collider that belonged to this body. With no owner and not in the world, each
    // gets a new owner or an object of its own at the next RebuildStructure().
    for (ColliderProxy* p : colliders) {
        if (p->body == b) {
            RemoveObject(*p);
            p->body = nullptr;
            p->primary = false;
        }
    }
    bodies.back()->index = b->index;
    bodies[static_cast<std::size_t>(b->index)] = bodies.back();
    bodies.pop_back();
    body.proxy = nullptr;
    delete b;
    structureDirty = true;
}

// --- structure ----------------------------------------------------------------------------------------------

void PhysicsWorld::RebuildStructure() {
    // The passes build on each other: primaries are chosen first because the collider pass
    // compares against them, shapes are built before the bodies that use them, and bodies are
    // added before the remaining colliders.
    structureDirty = false;
    // Each body's shape is the first solid collider on its own object.
    for (BodyProxy* b : bodies) {
        ColliderProxy* wanted = nullptr;
        for (Component* c : b->gameObject->Components()) {
            auto* col = dynamic_cast<Collider*>(c);
            if (col != nullptr && col->proxy != nullptr && !col->isTrigger) {
                wanted = col->proxy;
                break;
            }
        }
        // The body leaves the world before its shape changes hands. The former primary loses its
        // mark and is out of the world too, so the last loop gives it an object of its own.
        if (wanted != b->primary) {
            RemoveBody(*b);
            if (b->primary != nullptr) {
                RemoveObject(*b->primary);
                b->primary->primary = false;
            }
            b->primary = wanted;
            b->needsRebuild = true;
        }
    }
    // Each collider belongs to the nearest live body on its object or an ancestor.
    for (ColliderProxy* p : colliders) {
        BodyProxy* wanted = nullptr;
        for (Transform* t = p->transform; t != nullptr && wanted == nullptr; t = t->Parent()) {
            for (Component* c : t->GetGameObject()->Components()) {
                auto* rb = dynamic_cast<Rigidbody*>(c);
                // A Rigidbody without a proxy is not registered and is passed over, so the
                // collider goes to the next registered body further up the hierarchy.
                if (rb != nullptr && rb->proxy != nullptr) {
                    wanted = rb->proxy;
                    break;
                }
            }
        }
        const bool wantPrimary = wanted != nullptr && wanted->primary == p;
        if (wanted != p->body || wantPrimary != p->primary) {
            // Must run before p->primary changes: RemoveObject uses the old value to tell whether
            // the collider has its own object in the world or only borrows the body's.
            RemoveObject(*p);
            p->body = wanted;
            p->primary = wantPrimary;
        }
        if (!p->shape)
            BuildShape(*p);
    }
    for (BodyProxy* b : bodies) {
        if (b->needsRebuild || !b->inWorld)
            AddBody(*b);
    }
    for (ColliderProxy* p : colliders) {
        if (!p->inWorld)
            AddObject(*p);
    }
}

// The offset is the shape's centre in scaled but unrotated space: centre (0, 1, 0) at scale (2, 2,
// 2) gives (0, 2, 0). Whatever uses the old shape must be out of the world first, since Bullet
// holds a raw pointer to it.
void PhysicsWorld::BuildShape(ColliderProxy& p) {
    p.localShape = p.collider->LocalShape();
    p.scale = p.transform->LossyScale();
    p.offset = Vector3::Scale(p.localShape.center, p.scale);
    p.shape = ShapeFactory::Make(p.localShape, p.scale);
    planner.ObjectsChanged();
}

// Records the layer, trigger flag, material and pose version that SyncCollider later compares or
// refreshes, then puts the collider in the world. A primary only takes over the pointer and
// in-world state of its body.
void PhysicsWorld::AddObject(ColliderProxy& p) {
    if (p.inWorld)
        return;
    p.layer = p.gameObject->Layer();
    p.isTrigger = p.collider->isTrigger;
    p.material = p.collider->material;
    p.poseVersion = p.transform->PoseVersion();
    p.needsReadd = false;
    if (p.primary) {
        // The body puts this shape in the world; it is in whenever the body is.
        p.object = p.body != nullptr && p.body->rb ? p.body->rb.get() : nullptr;
        p.inWorld = p.body != nullptr && p.body->inWorld;
        return;
    }
    if (!p.own)
        p.own = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *p.own;
    o.setCollisionShape(p.shape.get());
    o.setUserPointer(&p);
    int flags = 0;
    // Colliders that belong to a body or have moved before are kinematic and stay active. The
    // others are static and asleep, so the dispatcher skips their pairs with sleeping bodies. The
    // sleeping state has to be forced because this object is reused, and setActivationState cannot
    // leave DISABLE_DEACTIVATION.
    if (p.body != nullptr || p.moving) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.forceActivationState(ISLAND_SLEEPING);
    }
    // Bullet still finds contacts for such an object but does not push anything apart, which lets
    // triggers be detected without blocking.
    if (p.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setContactProcessingThreshold(kProcessingThreshold);
    const Quaternion q = p.transform->Rotation();
    const btTransform pose = BulletConvert::Pose(p.transform->Position() + q * p.offset, q);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    // The group and mask let everything through on purpose; which pairs exist is decided by the
    // PairFilter callback installed in the constructor.
    world->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    planner.ObjectsChanged();
    p.object = &o;
    p.inWorld = true;
}

// For a primary only the borrowed pointer is dropped; the rigid body itself stays in the world
// until RemoveBody takes it out.
void PhysicsWorld::RemoveObject(ColliderProxy& p) {
    if (!p.inWorld)
        return;
    p.inWorld = false;
    if (p.primary) {
        p.object = nullptr;
        return;
    }
    world->removeCollisionObject(p.own.get());
    planner.ObjectsChanged();
}

// Bullet's body origin lies at the shape's centre, so the rotated offset is added to the
// transform's position: a transform at (5, 0, 0), unrotated, with offset (0, 2, 0) gives (5, 2,
// 0). WriteBack subtracts the same offset.
btTransform PhysicsWorld::BodyPoseFromTransform(const BodyProxy& b) const {
    const Quaternion q = b.transform->Rotation();
    const Vector3 offset = b.primary != nullptr ? b.primary->offset : Vector3::Zero();
    return BulletConvert::Pose(b.transform->Position() + q * offset, q);
}

// Builds a new Bullet body from the component's current state. The old one must leave the world
// first, because replacing b.rb destroys it while the world would still point to it.
void PhysicsWorld::AddBody(BodyProxy& b) {
    RemoveBody(b);
    Rigidbody& body = *b.body;
    Vector3 velocity = body.velocity;
    Vector3 angular = body.angularVelocity;
    // An existing Bullet body holds the current velocities, so a rebuild in mid-flight keeps its
    // motion. On the first build they come from the component, together with any velocity changes
    // queued there before the proxy took over.
    if (b.rb) {
        velocity = BulletConvert::FromBt(b.rb->getLinearVelocity());
        angular = BulletConvert::FromBt(b.rb->getAngularVelocity());
    } else {
        b.pendingVelocity += body.pendingVelocity;
        b.pendingAngular += body.pendingAngular;
        body.pendingVelocity = body.pendingAngular = Vector3::Zero();
    }
    // Comparing with the remembered mass keeps a rebuild from repeating the warning for the same
    // bad value.
    if (body.mass <= 0.0f && b.mass != body.mass) {
        Log::Warning("Rigidbody on \"" + b.gameObject->Name() + "\": mass " + std::to_string(body.mass) +
                         " is not positive; using 1",
                     &body);
    }
    b.mass = body.mass;
    b.isKinematic = body.isKinematic;
    b.drag = b.angularDrag = -1.0f;  // forces ApplyBodySettings to set everything
    const btTransform pose = BodyPoseFromTransform(b);
    // Placed before the body is constructed, because Bullet reads the starting pose from the
    // motion state when it is given one.
    b.motion.Place(pose);
    b.kinematicTarget = pose;
    b.moveRequested = false;
    btCollisionShape* shape = b.primary != nullptr ? b.primary->shape.get() : &b.empty;
    // Kinematic bodies get mass 0 and a motion state, from which Bullet reads their pose on each
    // substep. Dynamic bodies have none; WriteBack reads their pose from the body directly.
    const float mass = b.isKinematic ? 0.0f : body.EffectiveMass();
    btRigidBody::btRigidBodyConstructionInfo info(mass, b.isKinematic ? &b.motion : nullptr, shape);
    info.m_startWorldTransform = pose;
    b.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.rb;
    rb.setUserPointer(b.primary);
    rb.setSleepingThresholds(0.1f, 0.1f);
    rb.setContactProcessingThreshold(kProcessingThreshold);
    if (b.isKinematic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setLinearVelocity(BulletConvert::ToBt(velocity));
        rb.setAngularVelocity(BulletConvert::ToBt(angular));
    }
    // Set before the body is added: otherwise addRigidBody would overwrite the body's own gravity
    // with the world's. Because of this flag, SetGravity has to go through the bodies one by one.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    ApplyBodySettings(b);
    world->addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    planner.ObjectsChanged();
    b.inWorld = true;
    b.needsRebuild = false;
    b.poseVersion = b.transform->PoseVersion();
    if (b.primary != nullptr) {
        b.primary->primary = true;
        // Clears the flag so that AddObject does not return early and the collider picks up the
        // pointer to the new rigid body.
        b.primary->inWorld = false;
        AddObject(*b.primary);
    }
    // The body's other colliders filter their pairs by its kind: let them be filtered again.
    for (ColliderProxy* p : colliders) {
        if (p->body == &b && !p->primary)
            p->needsReadd = true;
    }
}

// Takes the body out of the world but keeps b.rb allocated, so AddBody can still read its
// velocities when it rebuilds.
void PhysicsWorld::RemoveBody(BodyProxy& b) {
    if (!b.inWorld)
        return;
    world->removeRigidBody(b.rb.get());
    planner.ObjectsChanged();
    b.inWorld = false;
    if (b.primary != nullptr) {
        b.primary->inWorld = false;
        b.primary->object = nullptr;
    }
}

void PhysicsWorld::ApplyBodySettings(BodyProxy& b) {
    // Falls back to the length of the last step while no positive fixed delta time is set.
    BodySettings::Apply(b, Time::FixedDeltaTime() > 0.0f ? Time::FixedDeltaTime() : fixedStep);
}

// --- per-step sync ------------------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    if (structureDirty)
        RebuildStructure();
    for (ColliderProxy* p : colliders)
        SyncCollider(*p);
    // A collider that switched between trigger and solid may change which shape its body uses, so
    // the structure is settled again before the bodies are synced.
    if (structureDirty)
        RebuildStructure();
    // Bodies come after colliders because SyncCollider may flag a body for rebuilding, and
    // SyncBody then does that within the same Sync().
    for (BodyProxy* b : bodies)
        SyncBody(*b);
}

void PhysicsWorld::SyncCollider(ColliderProxy& p) {
    Collider& c = *p.collider;
    const int layer = p.gameObject->Layer();
    if (layer != p.layer || c.isTrigger != p.isTrigger) {
        if (c.isTrigger != p.isTrigger && p.body != nullptr)
            structureDirty = true;  // the body's choice of shape may change
        p.needsReadd = true;
    }
    p.material = c.material;
    const std::uint32_t version = p.transform->PoseVersion();
    const ColliderShape ls = c.LocalShape();
    bool shapeChanged = !(ls == p.localShape);
    // The scale is compared only when the pose version has moved on, so a change of scale has to
    // raise that version to be noticed.
    if (version != p.poseVersion && !p.transform->LossyScale().Equals(p.scale))
        shapeChanged = true;
    if (shapeChanged) {
        // The rigid body points at the old shape, so it leaves the world before the shape is
        // replaced; SyncBody then rebuilds it with the new shape and offset.
        if (p.primary && p.body != nullptr) {
            RemoveBody(*p.body);
            BuildShape(p);
            p.body->needsRebuild = true;
        } else {
            RemoveObject(p);
            BuildShape(p);
            AddObject(p);
        }
    }
    // A primary cannot be re-added alone, so its request becomes a rebuild of the body. A collider
    // re-added just above has already had its flag cleared by AddObject.
    if (p.needsReadd && !p.primary) {
        RemoveObject(p);
        AddObject(p);
    } else if (p.needsReadd && p.body != nullptr) {
        p.body->needsRebuild = true;
        p.needsReadd = false;
    }
    if (version != p.poseVersion) {
        // Stored before the position is checked, so a non-finite position is reported once per
        // change and not on every sync.
        p.poseVersion = version;
        if (!p.primary && p.inWorld) {
            const Quaternion q = p.transform->Rotation();
            const Vector3 pos = p.transform->Position() + q * p.offset;
            if (!Finite(pos)) {
                Log::Warning("collider on \"" + p.gameObject->Name() +
                                 "\" was moved to a non-finite position; "
                                 "it stays where it was",
                             &c);
                return;
            }
            btCollisionObject& o = *p.own;
            const btTransform pose = BulletConvert::Pose(pos, q);
            o.setWorldTransform(pose);
            o.setInterpolationWorldTransform(pose);
            // The first move turns a static collider into a kinematic, always active one, so
            // bodies resting against it are tested again. The flag stays set, and AddObject keeps
            // the collider kinematic from then on.
            if (!p.moving && p.body == nullptr) {
                p.moving = true;
                o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
                o.forceActivationState(DISABLE_DEACTIVATION);
            }
            // Refreshes the broadphase box at once, so a query made before the next step finds the
            // collider in its new place.
            world->updateSingleAabb(&o);
        }
    }
}

void PhysicsWorld::SyncBody(BodyProxy& b) {
    Rigidbody& body = *b.body;
    // The mass and the kinematic state are fixed into the Bullet body when AddBody constructs it,
    // so changing either needs a rebuild. Drag, gravity use and constraints can be applied to the
    // existing body.
    if (body.isKinematic != b.isKinematic || body.mass != b.mass)
        b.needsRebuild = true;
    if (b.needsRebuild) {
        AddBody(b);
    } else if (body.drag != b.drag || body.angularDrag != b.angularDrag || body.useGravity != b.useGravity ||
               body.constraints != b.constraints) {
        ApplyBodySettings(b);
        b.rb->activate();
    }
    const std::uint32_t version = b.transform->PoseVersion();
    // After a rebuild the version is already current, because AddBody placed the body at the
    // transform's pose.
    if (version == b.poseVersion)
        return;
    b.poseVersion = version;
    const btTransform pose = BodyPoseFromTransform(b);
    if (!Finite(BulletConvert::FromBt(pose.getOrigin()))) {
        Log::Warning("Rigidbody on \"" + b.gameObject->Name() +
                         "\" was moved to a non-finite position; it stays "
                         "where it was",
                     &body);
        return;
    }
    // A kinematic body only gets a new target here; the next Step moves it there across the
    // substeps. A dynamic body jumps to the new pose, keeps its velocity and is woken so that it
    // reacts to its new surroundings.
    if (b.isKinematic) {
        b.kinematicTarget = pose;
        return;
    }
    btRigidBody& rb = *b.rb;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.activate();
    world->updateSingleAabb(&rb);
}

// --- stepping -----------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float h) {
    // A step without positive length is dropped, which also keeps the divisions by h below valid.
    if (h <= 0.0f)
        return;
    fixedStep = h;
    Sync();
    const int most = std::clamp(PhysicsSettings::Get().substeps, 1, 16);
    for (BodyProxy* b : bodies) {
        btRigidBody& rb = *b->rb;
        if (b->isKinematic) {
            const btTransform from = rb.getWorldTransform();
            b->motion.Begin(from, b->kinematicTarget);
            // The velocity that covers the distance to the target in one step: 0.1 units with h =
            // 0.02 gives 5 units per second.
            b->velocityBefore = BulletConvert::FromBt((b->kinematicTarget.getOrigin() - from.getOrigin()) / h);
        } else {
            btVector3 v = rb.getLinearVelocity() + BulletConvert::ToBt(b->pendingVelocity);
            btVector3 w = rb.getAngularVelocity() + BulletConvert::ToBt(b->pendingAngular);
            // A sleeping body would not act on a new velocity, so it is woken whenever something
            // is queued. The queue is then emptied, so each change counts once.
            if (!b->pendingVelocity.Equals(Vector3::Zero()) || !b->pendingAngular.Equals(Vector3::Zero()))
                rb.activate();
            b->pendingVelocity = b->pendingAngular = Vector3::Zero();
            // Constraints are applied after the queued changes are added, so those cannot bring
            // motion to a frozen axis.
            v = BodySettings::Frozen(v, b->constraints, true);
            w = BodySettings::Frozen(w, b->constraints, false);
            rb.setLinearVelocity(v);
            rb.setAngularVelocity(w);
            b->velocityBefore = BulletConvert::FromBt(v);
        }
        b->poseBefore = rb.getWorldTransform();
    }
    const int substeps = planner.Plan(*world, bodies, h, most);
    const float sub = h / static_cast<float>(substeps);
    ++stepsTaken;
    substepsTaken += substeps;
    for (int i = 0; i < substeps; ++i) {
        // The share of the kinematic path covered by the end of this substep: 4 substeps of a 0.02
        // step last 0.005 each and reach 0.25, 0.5, 0.75 and 1.
        const float fraction = static_cast<float>(i + 1) / static_cast<float>(substeps);
        for (BodyProxy* b : bodies) {
            if (b->isKinematic)
                b->motion.SetFraction(fraction);
        }
        // With a maximum of 0 substeps Bullet advances by exactly `sub` in one go and does not use
        // its own time accumulator.
        world->stepSimulation(sub, 0, sub);
        // Contacts are collected after each substep, so one that starts and ends within the fixed
        // step is still seen.
        tracker.Collect(*dispatcher);
    }
    for (BodyProxy* b : bodies)
        WriteBack(*b);
    // Runs after the write-back, so code reached from here reads the transforms of the finished
    // step.
    tracker.Dispatch();
}

void PhysicsWorld::WriteBack(BodyProxy& b) {
    btRigidBody& rb = *b.rb;
    Rigidbody& body = *b.body;
    // Drawing goes from where the transform was to where the step put it; a body that did not move is drawn
    // still.
    body.drawFromPosition = b.transform->Position();
    body.drawFromRotation = b.transform->Rotation();
    body.drawToPosition = body.drawFromPosition;
    body.drawToRotation = body.drawFromRotation;
    body.drawVersion = b.transform->PoseVersion();
    body.drawPoseValid = true;
    if (b.isKinematic) {
        // Puts the body exactly on its target, so the next step starts from there. The transform
        // is written only for a requested move; a target that SyncBody took from the transform is
        // already there.
        b.motion.Place(b.kinematicTarget);
        rb.setWorldTransform(b.kinematicTarget);
        if (!b.moveRequested)
            return;
        b.moveRequested = false;
    } else {
        if (rb.getWorldTransform() == b.poseBefore)
            return;  // asleep or frozen: writing would only drift the local pose through the parent's inverse
        // Contacts may have added velocity on frozen axes during the substeps, so the constraints
        // are applied again.
        rb.setLinearVelocity(BodySettings::Frozen(rb.getLinearVelocity(), b.constraints, true));
        rb.setAngularVelocity(BodySettings::Frozen(rb.getAngularVelocity(), b.constraints, false));
    }
    const btTransform& pose = rb.getWorldTransform();
    const Quaternion q = BulletConvert::FromBt(pose.getRotation());
    const Vector3 offset = b.primary != nullptr ? b.primary->offset : Vector3::Zero();
    b.transform->SetPositionAndRotation(BulletConvert::FromBt(pose.getOrigin()) - q * offset, q);
    // Remembering the version that this write produced keeps the next Sync() from taking the
    // step's own result for an outside move, which would wake the body every time.
    b.poseVersion = b.transform->PoseVersion();
    if (b.primary != nullptr)
        b.primary->poseVersion = b.poseVersion;
    body.drawToPosition = b.transform->Position();
    body.drawToRotation = b.transform->Rotation();
    body.drawVersion = b.poseVersion;
}

// --- pair settings -----------------------------------------------------------------------------------------

void PhysicsWorld::SetIgnored(Collider& a, Collider& b, bool ignore) {
    // Both colliders must be registered, and nothing is re-added when PairFilter returns false. If
    // `a` is a primary, the re-add becomes a rebuild of its body, which keeps its velocity.
    if (a.proxy == nullptr || b.proxy == nullptr || !PairFilter::SetIgnored(*a.proxy, *b.proxy, ignore))
        return;
    // Re-adding one side drops the pair (ignore) or lets the broadphase find it again (un-ignore).
    a.proxy->needsReadd = true;
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const {
    return a.proxy != nullptr && b.proxy != nullptr && PairFilter::IsIgnored(*a.proxy, *b.proxy);
}

// Bullet asks the pair filter only when a pair is created, so existing pairs follow changed layer
// rules only after a re-add. That happens at the next Sync().
void PhysicsWorld::RefilterAll() {
    for (ColliderProxy* p : colliders)
        p->needsReadd = true;
}

// Wakes the bodies, since sleeping ones would otherwise hang on under the old gravity. Bodies not
// built yet get their settings from AddBody.
void PhysicsWorld::SetGravity(const Vector3& g) {
    world->setGravity(BulletConvert::ToBt(g));
    for (BodyProxy* b : bodies) {
        if (b->rb) {
            ApplyBodySettings(*b);
            b->rb->activate();
        }
    }
}

}  // namespace engine
