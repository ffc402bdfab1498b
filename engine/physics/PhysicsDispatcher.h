#pragma once

// Private to engine/physics.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

/// Bullet's dispatcher, minus its own pair tests: PairFilter already decided which pairs exist, so only pairs
/// that are both at rest are skipped.
///
/// Bullet ships an exact sphere-box test but does not register it, so those pairs go through the general convex
/// test; a ball on the floor or against a wall is the commonest pair of a match, and the exact test costs a
/// fraction of the general one.
class PhysicsDispatcher final : public btCollisionDispatcher {
public:
    explicit PhysicsDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        boxSphere.m_swapped = true;
        registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    }

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return a->isActive() || b->isActive();
    }

private:
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
};

}  // namespace engine
