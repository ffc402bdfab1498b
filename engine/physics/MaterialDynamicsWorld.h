#pragma once

// Private to engine/physics.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderProxy.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

/// Bullet's world, setting each contact point's friction and bounciness from the two colliders' materials
/// (with their combine modes) just before the solver runs; Bullet alone would multiply them.
///
/// No body uses Bullet's continuous collision (fast bodies take substeps instead), so the predictive contacts it
/// would sweep for are never made: Bullet would still predict every body's motion each step to find that out.
class MaterialDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

    void solveConstraints(btContactSolverInfo& info) override {
        btDispatcher* d = getDispatcher();
        const int n = d->getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0)
                continue;
            const auto* a = static_cast<const ColliderProxy*>(m->getBody0()->getUserPointer());
            const auto* b = static_cast<const ColliderProxy*>(m->getBody1()->getUserPointer());
            if (a == nullptr || b == nullptr)
                continue;
            const float friction = PhysicMaterial::CombinedFriction(a->material, b->material);
            const float bounce = PhysicMaterial::CombinedBounciness(a->material, b->material);
            for (int j = 0; j < points; ++j) {
                btManifoldPoint& pt = m->getContactPoint(j);
                pt.m_combinedFriction = friction;
                pt.m_combinedRestitution = bounce;
            }
        }
        btDiscreteDynamicsWorld::solveConstraints(info);
    }
};

}  // namespace engine
