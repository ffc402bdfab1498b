/*
 * Answers ray, sweep and overlap queries against the current Bullet world and changes the global
 * physics settings. A query counts itself, gets the world through SyncedWorld, rejects unusable
 * arguments and runs a Bullet test with a collector that filters through Accepts. Rays, sweeps and
 * sphere overlaps also check each candidate against the shape from WorldShapeOf, which reads the
 * pose held by Bullet, so the sync has to come first. Gravity, layer and pair changes are passed
 * on to the running world when there is one.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/OnlookerQueries.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Collide and UseGlobal are the only ways to get triggers; with UseGlobal the setting is read at
// the time of the call.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && PhysicsSettings::Get().queriesHitTriggers);
}

// An object without a proxy, or whose proxy is not in the world, is passed over. `& 31` keeps the
// shift within an int; layer 3 is tested against mask value 8.
bool Accepts(const ColliderProxy* p, int mask, bool triggers) {
    return p != nullptr && p->inWorld && (mask & (1 << (p->layer & 31))) != 0 && (triggers || !p->isTrigger);
}

// The collider's shape as Bullet has it now (after a sync it matches the transform).
ColliderShape WorldShapeOf(const ColliderProxy& p) {
    ColliderShape s = p.localShape;
    const btTransform& pose = p.object->getWorldTransform();
    s.rotation = BulletConvert::FromBt(pose.getRotation());
    s.center = BulletConvert::FromBt(pose.getOrigin());
    // A mirrored object has negative scale, which must not turn extents or radii negative.
    const Vector3 scale(std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z));
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            s.halfExtents = Vector3::Scale(s.halfExtents, scale);
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere stays a sphere under uneven scale: the largest axis counts, so radius 0.5
            // with scale (1, 3, 2) becomes 1.5.
            s.radius *= std::max(scale.x, std::max(scale.y, scale.z));
            break;
        case ColliderShape::Kind::Capsule: {
            // The full length scales along the capsule's axis, the radius by the larger of the
            // other two. Radius 0.5 and half height 0.5 on axis 1 with scale (2, 3, 1) give a
            // length of 6, radius 1 and half height 2. When the radius outgrows half the length,
            // the clamp leaves a sphere.
            const int a = s.axis;
            const float total = (s.halfHeight + s.radius) * 2.0f * scale[a];
            s.radius *= std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            s.halfHeight = std::max(total * 0.5f - s.radius, 0.0f);
            break;
        }
    }
    return s;
}

RaycastHit MakeHit(const ColliderProxy& p, const Vector3& point, const Vector3& normal, float distance) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal.Normalized();
    hit.distance = distance;
    hit.collider = p.collider;
    hit.rigidbody = p.body != nullptr ? p.body->body : nullptr;
    hit.transform = p.transform;
    return hit;
}

// Rays and sweeps need a finite end; the far corner of the world's box is as far as anything can be hit.
float ClampRange(PhysicsWorld& world, const Vector3& origin, float maxDistance) {
    btVector3 lo, hi;
    world.Bullet().getBroadphase()->getBroadphaseAabb(lo, hi);
    // Per axis, the distance to the farther side of the box, so the length of `far` reaches its
    // farthest corner. A box of ±100 seen from the origin gives about 173.2, plus 1 of slack.
    const Vector3 far(std::max(std::fabs(lo.x() - origin.x), std::fabs(hi.x() - origin.x)),
                      std::max(std::fabs(lo.y() - origin.y), std::fabs(hi.y() - origin.y)),
                      std::max(std::fabs(lo.z() - origin.z), std::fabs(hi.z() - origin.z)));
    const float reach = far.Magnitude() + 1.0f;
    // A finite range matters because callers compute origin + dir * range, and infinity times a
    // zero component is NaN. If the box itself gives no finite reach, the caller's value stays.
    return std::isfinite(reach) ? std::min(maxDistance, reach) : maxDistance;
}

// Raised before the world and the arguments are checked, so calls that return early count as well.
Physics::QueryCounts queryCounts;

// Null when there is no world. Inside an OnlookerQueries scope the world is handed out without a
// sync.
PhysicsWorld* SyncedWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w != nullptr && !OnlookerQueries::Active())
        w->Sync();
    return w;
}

/// Collects ray hits: the nearest one, or every one into a buffer.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    RayCollector(const Vector3& origin, const Vector3& dir, float range, int mask, bool triggers)
        : origin(origin), dir(dir), range(range), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(PhysicsWorld::ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ColliderProxy& p = *PhysicsWorld::ProxyOf(r.m_collisionObject);
        if (ShapeMath::Contains(WorldShapeOf(p), origin))
            return m_closestHitFraction;  // a ray that starts inside a collider does not hit it
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace)
            n = r.m_collisionObject->getWorldTransform().getBasis() * n;
        const float distance = r.m_hitFraction * range;
        RaycastHit hit = MakeHit(p, origin + dir * distance, BulletConvert::FromBt(n), distance);
        // Single hit mode. Lowering m_closestHitFraction makes Bullet report only nearer hits from
        // now on, so `nearest` can be overwritten without a comparison.
        if (buffer == nullptr && vector == nullptr) {
            nearest = hit;
            m_collisionObject = r.m_collisionObject;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        // In list mode the closest fraction is left alone, so farther colliders are reported too.
        // A full buffer drops what comes later in Bullet's order, so the kept hits need not be the
        // nearest.
        if (vector != nullptr) {
            vector->push_back(hit);
        } else if (count < capacity) {
            buffer[count++] = hit;
        }
        return m_closestHitFraction;
    }

    Vector3 origin, dir;
    float range;
    int mask;
    bool triggers;
    RaycastHit nearest;
    RaycastHit* buffer = nullptr;
    int capacity = 0;
    int count = 0;
    std::vector<RaycastHit>* vector = nullptr;
};

/// Collects colliders whose broadphase box meets a query box; `visit` returns false to stop.
template <class F>
struct BoxCandidates final : btBroadphaseAabbCallback {
    BoxCandidates(int mask, bool triggers, F& visit) : mask(mask), triggers(triggers), visit(visit) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // Bullet's tree can keep calling after a false return, so the stop is remembered here.
        // OverlapSphereNonAlloc relies on it not to write past its buffer, and CheckSphere not to
        // lose its hit.
        if (done)
            return false;
        const ColliderProxy* p = PhysicsWorld::ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (Accepts(p, mask, triggers))
            done = !visit(*p);
        return !done;
    }
    int mask;
    bool triggers;
    bool done = false;
    F& visit;
};

// Boxes are only a coarse test, so `f` has to check the real shape itself. The callback keeps a
// reference to `f`, which outlives it because both end with this call.
template <class F>
void ForEachInBox(PhysicsWorld& w, const Vector3& lo, const Vector3& hi, int mask, bool triggers, F&& f) {
    BoxCandidates<std::remove_reference_t<F>> cb(mask, triggers, f);
    w.Bullet().getBroadphase()->aabbTest(BulletConvert::ToBt(lo), BulletConvert::ToBt(hi), cb);
}

// The broadphase visits colliders in an order that depends on its tree; sorting by id gives
// callers a stable order.
bool SortById(const Collider* a, const Collider* b) {
    return a->InstanceId() < b->InstanceId();
}

}  // namespace

// --- settings -----------------------------------------------------------------------------------------------

Vector3 Physics::Gravity() {
    return PhysicsSettings::Get().gravity;
}

void Physics::SetGravity(const Vector3& gravity) {
    PhysicsSettings::Get().gravity = gravity;
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    return PhysicsSettings::Get().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsSettings::Get().queriesHitTriggers = hit;
}

int Physics::Substeps() {
    return PhysicsSettings::Get().substeps;
}

void Physics::SetSubsteps(int substeps) {
    // At least one substep and at most 16: 0 becomes 1 and 40 becomes 16.
    PhysicsSettings::Get().substeps = std::clamp(substeps, 1, 16);
}

long long Physics::StepsTaken() {
    return PhysicsWorld::stepsTaken;
}

long long Physics::SubstepsTaken() {
    return PhysicsWorld::substepsTaken;
}

Physics::QueryCounts Physics::QueriesMade() {
    return queryCounts;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Checked first because the layers index the rows and a shift by a value outside 0..31 is
    // undefined.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    auto& rows = PhysicsSettings::Get().layerCollides;
    if (ignore) {
        // Both rows change together to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 in
        // row 3 and bit 3 in row 5.
        rows[layerA] &= ~(1u << layerB);
        rows[layerB] &= ~(1u << layerA);
    } else {
        rows[layerA] |= 1u << layerB;
        rows[layerB] |= 1u << layerA;
    }
    // Existing pairs were accepted or refused under the old matrix, so they have to be decided
    // again.
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31)
        return false;
    return !PhysicsSettings::Get().LayersCollide(layerA, layerB);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // An ignore is kept in the proxies' own lists, so both colliders need to be registered.
    if (w == nullptr || PhysicsWorld::ProxyOf(a) == nullptr || PhysicsWorld::ProxyOf(b) == nullptr) {
        Log::Warning("IgnoreCollision between \"" + a.Name() + "\" and \"" + b.Name() +
                         "\" needs two enabled colliders on active objects; nothing changed",
                     &a);
        return;
    }
    w->SetIgnored(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w != nullptr && w->IsIgnored(a, b);
}

void Physics::SyncTransforms() {
    SyncedWorld();
}

// --- rays ---------------------------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& outHit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.Origin(), ray.Direction(), outHit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& outHit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // Normalized so that maxDistance and the hit distance are in world units whatever the length
    // of `direction`.
    const Vector3 dir = direction.Normalized();
    ++queryCounts.casts;
    PhysicsWorld* w = SyncedWorld();
    // Written as a negated comparison, the distance check also turns away NaN. outHit is left
    // untouched whenever the result is false.
    if (w == nullptr || dir.Equals(Vector3::Zero()) || !(maxDistance > 0.0f))
        return false;
    const float range = ClampRange(*w, origin, maxDistance);
    RayCollector cb(origin, dir, range, layerMask, HitTriggers(triggers));
    w->Bullet().rayTest(BulletConvert::ToBt(origin), BulletConvert::ToBt(origin + dir * range), cb);
    if (!cb.hasHit())
        return false;
    outHit = cb.nearest;
    return true;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, RaycastHit* results, int capacity,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.Normalized();
    ++queryCounts.casts;
    PhysicsWorld* w = SyncedWorld();
    if (w == nullptr || results == nullptr || capacity <= 0 || dir.Equals(Vector3::Zero()) || !(maxDistance > 0.0f))
        return 0;
    const float range = ClampRange(*w, origin, maxDistance);
    RayCollector cb(origin, dir, range, layerMask, HitTriggers(triggers));
    cb.buffer = results;
    cb.capacity = capacity;
    w->Bullet().rayTest(BulletConvert::ToBt(origin), BulletConvert::ToBt(origin + dir * range), cb);
    // Bullet reports hits in no distance order; only the filled part of the buffer is sorted.
    std::sort(results, results + cb.count,
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return cb.count;
}

void Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& outHits,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before anything can return, so hits from an earlier call do not survive a failed
    // one.
    outHits.clear();
    const Vector3 dir = direction.Normalized();
    ++queryCounts.casts;
    PhysicsWorld* w = SyncedWorld();
    if (w == nullptr || dir.Equals(Vector3::Zero()) || !(maxDistance > 0.0f))
        return;
    const float range = ClampRange(*w, origin, maxDistance);
    RayCollector cb(origin, dir, range, layerMask, HitTriggers(triggers));
    cb.vector = &outHits;
    w->Bullet().rayTest(BulletConvert::ToBt(origin), BulletConvert::ToBt(origin + dir * range), cb);
    std::sort(outHits.begin(), outHits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

namespace {
// Keeps the nearest hit of a sphere sweep, as each accepted hit lowers the fraction that later
// ones must beat. `proxy` stays null until there is one, which is how SphereCast tells a miss.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const Vector3& origin, float radius, int mask, bool triggers)
        : origin(origin), radius(radius), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(PhysicsWorld::ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const ColliderProxy& p = *PhysicsWorld::ProxyOf(r.m_hitCollisionObject);
        if (ShapeMath::OverlapsSphere(WorldShapeOf(p), origin, radius))
            return m_closestHitFraction;  // touching at the start is not a hit along the way
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace)
            n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
        proxy = &p;
        // Despite its name, Bullet fills m_hitPointLocal with a world position here, so only the
        // normal may need turning.
        point = BulletConvert::FromBt(r.m_hitPointLocal);
        normal = BulletConvert::FromBt(n);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    Vector3 origin;
    float radius;
    int mask;
    bool triggers;
    const ColliderProxy* proxy = nullptr;
    Vector3 point, normal;
};
}  // namespace

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& outHit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.Normalized();
    ++queryCounts.casts;
    PhysicsWorld* w = SyncedWorld();
    if (w == nullptr || dir.Equals(Vector3::Zero()) || !(maxDistance > 0.0f) || !(radius > 0.0f))
        return false;
    const float range = ClampRange(*w, origin, maxDistance);
    btSphereShape sphere(radius);
    SweepCollector cb(origin, radius, layerMask, HitTriggers(triggers));
    btTransform from(btQuaternion::getIdentity(), BulletConvert::ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), BulletConvert::ToBt(origin + dir * range));
    w->Bullet().convexSweepTest(&sphere, from, to, cb);
    if (cb.proxy == nullptr)
        return false;
    // The distance is how far the sphere's centre travelled, not the distance to the touch point:
    // fraction 0.5 of range 20 is 10.
    outHit = MakeHit(*cb.proxy, cb.point, cb.normal, cb.m_closestHitFraction * range);
    return true;
}

// --- overlaps -----------------------------------------------------------------------------------------------

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity, int layerMask,
                                   QueryTriggerInteraction triggers) {
    ++queryCounts.overlaps;
    PhysicsWorld* w = SyncedWorld();
    // Radius 0 is allowed and asks about a single point; a negative radius or NaN is not.
    if (w == nullptr || results == nullptr || capacity <= 0 || !(radius >= 0.0f))
        return 0;
    int count = 0;
    const Vector3 r = Vector3::One() * radius;
    ForEachInBox(*w, center - r, center + r, layerMask, HitTriggers(triggers), [&](const ColliderProxy& p) {
        if (ShapeMath::OverlapsSphere(WorldShapeOf(p), center, radius))
            results[count++] = p.collider;
        // Stops once the last slot is filled; as capacity is above 0, the first write has room.
        // With more overlaps than slots, the broadphase order decides which are returned.
        return count < capacity;
    });
    std::sort(results, results + count, SortById);
    return count;
}

void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& outColliders, int layerMask,
                            QueryTriggerInteraction triggers) {
    outColliders.clear();
    ++queryCounts.overlaps;
    PhysicsWorld* w = SyncedWorld();
    if (w == nullptr || !(radius >= 0.0f))
        return;
    const Vector3 r = Vector3::One() * radius;
    ForEachInBox(*w, center - r, center + r, layerMask, HitTriggers(triggers), [&](const ColliderProxy& p) {
        if (ShapeMath::OverlapsSphere(WorldShapeOf(p), center, radius))
            outColliders.push_back(p.collider);
        return true;
    });
    std::sort(outColliders.begin(), outColliders.end(), SortById);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    ++queryCounts.overlaps;
    PhysicsWorld* w = SyncedWorld();
    if (w == nullptr || !(radius >= 0.0f))
        return false;
    bool found = false;
    const Vector3 r = Vector3::One() * radius;
    ForEachInBox(*w, center - r, center + r, layerMask, HitTriggers(triggers), [&](const ColliderProxy& p) {
        // Overwritten at each candidate, which works because the first true ends the search.
        found = ShapeMath::OverlapsSphere(WorldShapeOf(p), center, radius);
        return !found;
    });
    return found;
}

namespace {
struct TouchCollector final : btCollisionWorld::ContactResultCallback {
    TouchCollector(int mask, bool triggers) : mask(mask), triggers(triggers) {}
    // After the first touch the remaining objects are refused, which saves their narrow phase
    // tests.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !found &&
               Accepts(PhysicsWorld::ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points that are a little apart; those are not touches.
        if (cp.getDistance() <= 0.0f)
            found = true;
        return 0;
    }
    int mask;
    bool triggers;
    bool found = false;
};
}  // namespace

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction triggers) {
    ++queryCounts.contactTests;
    PhysicsWorld* w = SyncedWorld();
    if (w == nullptr || !(radius > 0.0f))
        return false;
    // `start` and `end` are the centres of the round caps, and btCapsuleShape takes the distance
    // between them as its height: from (0, 0, 0) to (0, 2, 0) with radius 0.5 the capsule is 3
    // long.
    const Vector3 axis = end - start;
    const float length = axis.Magnitude();
    // Too short to give a reliable direction, so a sphere stands in. That call is counted as an
    // overlap query too.
    if (length < 1e-5f)
        return CheckSphere(start, radius, layerMask, triggers);
    // A query object on the stack, never added to the world.
    btCapsuleShape capsule(radius, length);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    // btCapsuleShape lies along Y, so the probe is turned from up onto the axis and centred at the
    // midpoint.
    const Quaternion q = Quaternion::FromToRotation(Vector3::Up(), axis / length);
    probe.setWorldTransform(BulletConvert::Pose((start + end) * 0.5f, q));
    TouchCollector cb(layerMask, HitTriggers(triggers));
    w->Bullet().contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine
