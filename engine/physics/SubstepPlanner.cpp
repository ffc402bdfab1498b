#include "engine/physics/SubstepPlanner.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/PairFilter.h"

namespace engine {

namespace {

constexpr float kTravelPerSubstep = 0.6f;

// Negative for a body without a shape, which touches nothing and needs no substeps.
float ThinnestHalfExtent(const btCollisionShape* shape) {
    if (shape == nullptr || shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
        return -1.0f;
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    return half[half.minAxis()];
}

/// Sweeps a body's shape along its travel and tells whether anything it meets would be sunk into too deep.
struct DeepHitSweep final : btCollisionWorld::ConvexResultCallback {
    DeepHitSweep(const btCollisionObject* self, const ColliderProxy* selfProxy, const btVector3& travel, float limit)
        : self(self), selfProxy(selfProxy), travel(travel), limit(limit) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self || deep)
            return false;
        const auto* otherProxy = static_cast<const ColliderProxy*>(other->getUserPointer());
        return otherProxy != nullptr && PairFilter::Allowed(*selfProxy, *otherProxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? hit.m_hitNormalLocal
                                     : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
        // The normal points out of the obstacle towards the moving shape.
        const float approach = -normal.dot(travel);
        if ((1.0f - hit.m_hitFraction) * approach > limit)
            deep = true;
        return m_closestHitFraction;  // every obstacle on the way counts, not just the nearest
    }

    const btCollisionObject* self;
    const ColliderProxy* selfProxy;
    btVector3 travel;
    float limit;
    bool deep = false;
};

}  // namespace

float SubstepPlanner::ThinnestObjectHalfExtent(const btCollisionWorld& world) {
    if (thinnestGeneration == generation)
        return thinnest;
    thinnest = -1.0f;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const float extent = ThinnestHalfExtent(objects[i]->getCollisionShape());
        if (extent >= 0.0f)
            thinnest = thinnest < 0.0f ? extent : std::min(thinnest, extent);
    }
    thinnestGeneration = generation;
    return thinnest;
}

bool SubstepPlanner::TravelIsClear(const btCollisionWorld& world, const std::vector<BodyProxy*>& bodies,
                                   const BodyProxy& b, const btVector3& travel, float limit, float h) const {
    const btRigidBody& rb = *b.rb;
    const btCollisionShape* shape = rb.getCollisionShape();
    if (b.primary == nullptr || shape == nullptr || !shape->isConvex())
        return false;
    // Other moving bodies may cross the path during the step: any near it takes the careful way.
    btVector3 lo, hi;
    rb.getAabb(lo, hi);
    const btVector3 sweptLo =
        lo + btVector3(std::min(travel.x(), 0.0f), std::min(travel.y(), 0.0f), std::min(travel.z(), 0.0f));
    const btVector3 sweptHi =
        hi + btVector3(std::max(travel.x(), 0.0f), std::max(travel.y(), 0.0f), std::max(travel.z(), 0.0f));
    for (const BodyProxy* o : bodies) {
        if (o == &b || !o->inWorld || o->primary == nullptr)
            continue;
        const float reach = o->velocityBefore.Magnitude() * h;
        if (!(reach > 0.0f))
            continue;
        btVector3 olo, ohi;
        o->rb->getAabb(olo, ohi);
        const btVector3 grow(reach, reach, reach);
        if (TestAabbAgainstAabb2(sweptLo - grow, sweptHi + grow, olo, ohi))
            return false;
    }
    DeepHitSweep sweep(&rb, b.primary, travel, limit);
    const btTransform& from = rb.getWorldTransform();
    btTransform to = from;
    to.setOrigin(from.getOrigin() + travel);
    world.convexSweepTest(static_cast<const btConvexShape*>(shape), from, to, sweep);
    return !sweep.deep;
}

int SubstepPlanner::Plan(const btCollisionWorld& world, const std::vector<BodyProxy*>& bodies, float h, int most) {
    int substeps = 1;
    for (const BodyProxy* b : bodies) {
        if (substeps >= most)
            break;
        const btRigidBody& rb = *b->rb;
        if (!b->inWorld || (!b->isKinematic && !rb.isActive()))
            continue;
        const float extent = ThinnestHalfExtent(rb.getCollisionShape());
        const btVector3 travel = BulletConvert::ToBt(b->velocityBefore * h);
        const float distance = travel.length();
        if (extent < 0.0f || !(distance > kTravelPerSubstep * extent))
            continue;
        const float limit =
            std::min(extent, kTravelPerSubstep * (extent + std::max(ThinnestObjectHalfExtent(world), 0.0f)));
        if (!(distance > limit))
            continue;
        if (!(limit > 0.0f) || !std::isfinite(distance))
            return most;
        if (!b->isKinematic && TravelIsClear(world, bodies, *b, travel, limit, h))
            continue;
        substeps =
            std::max(substeps, static_cast<int>(std::min(std::ceil(distance / limit), static_cast<float>(most))));
    }
    return substeps;
}

}  // namespace engine
