#pragma once

#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/ProjectSettings.h"

namespace engine {

class Collider;

/// World-wide physics settings and queries.
///
/// Every query first brings the physics world up to date with moved transforms and changed colliders, so it
/// sees the scene as it is at the call (except inside an OnlookerQueries scope). Disabled colliders and colliders of
/// inactive objects are never reported. Queries hit triggers unless told otherwise (per call, or through
/// SetQueriesHitTriggers). Results written into a caller's buffer never allocate.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Gravity applied to bodies that use it; starts as the project settings' value.
    static Vector3 Gravity();
    /// Changes gravity for every body.
    static void SetGravity(const Vector3& gravity);
    /// Whether queries report triggers when the call says UseGlobal (true unless changed).
    static bool QueriesHitTriggers();
    /// Changes the trigger default of queries.
    static void SetQueriesHitTriggers(bool hit);
    /// The most Bullet substeps per fixed step (4 unless changed): fast balls neither pass through walls nor lose
    /// their bounce at this rate. A step takes only as many as its fastest body needs to move at most 0.6 of its
    /// thinnest half extent per substep, so a step where nothing flies takes one.
    static int Substeps();
    /// Changes the substep count (clamped to 1..16).
    static void SetSubsteps(int substeps);
    /// Fixed steps run since the program started, in every physics world.
    static long long StepsTaken();
    /// Bullet substeps run since the program started (a benchmark's raw side takes as many as we planned).
    static long long SubstepsTaken();
    /// Queries made since the program started, by kind (a benchmark's raw side makes as many).
    struct QueryCounts {
        /// Ray casts and sphere casts.
        long long casts = 0;
        /// Sphere overlaps and sphere checks (a broadphase box test and exact distances).
        long long overlaps = 0;
        /// Capsule checks (a contact test of a shape against the world).
        long long contactTests = 0;
    };
    static QueryCounts QueriesMade();

    /// Turns collisions between layers `a` and `b` off or back on (symmetric; starts from the project
    /// settings' ignored layer pairs). Takes effect from the next step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    /// True when layers `a` and `b` do not collide.
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Turns contacts and trigger reports between exactly these two colliders off or back on, from the next
    /// step. Only for live colliders (others are reported and ignored); forgotten when either is disabled or
    /// its object deactivated.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    /// True when contacts between the two colliders are switched off.
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    /// Pushes every moved transform to the physics world now (queries and steps do this themselves).
    static void SyncTransforms();

    /// True when the ray hits a collider of `layerMask` within `maxDistance`. `direction` is normalised here;
    /// a collider that contains `origin` is not hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above, writing the nearest hit to `outHit`.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& outHit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above, along a ray.
    static bool Raycast(const Ray& ray, RaycastHit& outHit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Writes up to `capacity` hits along the ray into `results`, nearest first; returns how many.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, RaycastHit* results, int capacity,
                               float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Replaces the contents of `outHits` with every hit along the ray, nearest first.
    static void RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& outHits,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Sweeps a sphere of `radius` from `origin` along `direction`; writes the first hit. Colliders the sphere
    /// overlaps at its start are not hit.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& outHit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Writes up to `capacity` colliders touching or inside the sphere into `results` (ordered by instance id,
    /// so the order is the same in every run) and returns how many; the caller's own collider is included.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                     int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Replaces the contents of `outColliders` with every collider touching or inside the sphere.
    static void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& outColliders,
                              int layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when any collider touches or lies inside the sphere.
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when any collider touches the capsule around segment `start`-`end` of `radius`.
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             int layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
