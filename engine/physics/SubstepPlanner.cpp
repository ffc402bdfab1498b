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

float SubstepPlanner::ThinnestObjectHalfExtent(btCollisionWorld& world) {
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

/// Finds a moving body, other than the one asking, whose box grown by its own travel this step meets a box.
struct MovingNeighbour final : btBroadphaseAabbCallback {
    MovingNeighbour(const BodyProxy& self, const btVector3& lo, const btVector3& hi, float h)
        : self(self), lo(lo), hi(hi), h(h) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* collider = static_cast<const ColliderProxy*>(object->getUserPointer());
        const BodyProxy* other = collider != nullptr ? collider->body : nullptr;
        if (other == nullptr || other == &self || !other->inWorld)
            return true;
        const float reach = other->velocityBefore.Magnitude() * h;
        if (!(reach > 0.0f))
            return true;
        btVector3 olo, ohi;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), olo, ohi);
        const btVector3 grow(reach, reach, reach);
        if (TestAabbAgainstAabb2(lo, hi, olo - grow, ohi + grow))
            found = true;
        return !found;
    }

    const BodyProxy& self;
    btVector3 lo, hi;
    float h;
    bool found = false;
};

bool SubstepPlanner::TravelIsClear(btCollisionWorld& world, const BodyProxy& b, const btVector3& travel, float limit,
                                   float h, float fastestOther) const {
    const btRigidBody& rb = *b.rb;
    const btCollisionShape* shape = rb.getCollisionShape();
    if (b.primary == nullptr || shape == nullptr || !shape->isConvex())
        return false;
    // Other moving bodies may cross the path during the step: any near it takes the careful way.
    btVector3 lo, hi;
    rb.getAabb(lo, hi);
    lo += btVector3(std::min(travel.x(), 0.0f), std::min(travel.y(), 0.0f), std::min(travel.z(), 0.0f));
    hi += btVector3(std::max(travel.x(), 0.0f), std::max(travel.y(), 0.0f), std::max(travel.z(), 0.0f));
    MovingNeighbour neighbour(b, lo, hi, h);
    const btVector3 grow(fastestOther, fastestOther, fastestOther);
    world.getBroadphase()->aabbTest(lo - grow, hi + grow, neighbour);
    if (neighbour.found)
        return false;
    DeepHitSweep sweep(&rb, b.primary, travel, limit);
    const btTransform& from = rb.getWorldTransform();
    btTransform to = from;
    to.setOrigin(from.getOrigin() + travel);
    world.convexSweepTest(static_cast<const btConvexShape*>(shape), from, to, sweep);
    return !sweep.deep;
}

int SubstepPlanner::Plan(btCollisionWorld& world, const std::vector<BodyProxy*>& bodies, float h, int most) {
    // What each fast body would need, then the sweeps from the neediest down: the first that is not clear sets
    // the count, and a crowded world stops after one sweep.
    needs.clear();
    float fastest = 0.0f;
    for (const BodyProxy* b : bodies) {
        if (b->inWorld)
            fastest = std::max(fastest, b->velocityBefore.Magnitude() * h);
    }
    for (const BodyProxy* b : bodies) {
        const btRigidBody& rb = *b->rb;
        if (!b->inWorld || (!b->isKinematic && !rb.isActive()))
            continue;
        const float extent = ThinnestHalfExtent(rb.getCollisionShape());
        const float distance = b->velocityBefore.Magnitude() * h;
        if (extent < 0.0f || !(distance > kTravelPerSubstep * extent))
            continue;
        const float limit =
            std::min(extent, kTravelPerSubstep * (extent + std::max(ThinnestObjectHalfExtent(world), 0.0f)));
        if (!(distance > limit))
            continue;
        if (!(limit > 0.0f) || !std::isfinite(distance))
            return most;
        const int need = static_cast<int>(std::min(std::ceil(distance / limit), static_cast<float>(most)));
        needs.push_back({b, limit, need});
    }
    // Neediest first, then in body order (std::sort, unlike a stable sort, needs no buffer).
    std::sort(needs.begin(), needs.end(), [](const Need& a, const Need& b) {
        return a.substeps != b.substeps ? a.substeps > b.substeps : a.body->index < b.body->index;
    });
    for (const Need& n : needs) {
        if (n.body->isKinematic ||
            !TravelIsClear(world, *n.body, BulletConvert::ToBt(n.body->velocityBefore * h), n.limit, h, fastest))
            return n.substeps;
    }
    return 1;
}

}  // namespace engine
