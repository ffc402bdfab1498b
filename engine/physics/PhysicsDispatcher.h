#pragma once

// Private to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Bullet's dispatcher, minus its own pair tests: PairFilter already decided which pairs exist, so only pairs
/// that are both at rest are skipped.
class PhysicsDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return a->isActive() || b->isActive();
    }
};

}  // namespace engine
