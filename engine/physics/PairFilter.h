#pragma once

// Private to engine/physics.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderProxy.h"

namespace engine {

/// Decides which collider pairs Bullet makes at all: the layer matrix, per-pair ignores and the kinds of body
/// on both sides. A change to any of these re-adds a collider so that its pairs are decided again.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    /// True when the two colliders may touch: not parts of one body, layers that collide, not ignored, and a
    /// dynamic body on one side (or a trigger with any body on one side).
    static bool Allowed(const ColliderProxy& a, const ColliderProxy& b);
    /// Records or forgets an ignore on both proxies; true when something changed.
    static bool SetIgnored(ColliderProxy& a, ColliderProxy& b, bool ignore);
    /// True when `a` ignores `b`.
    static bool IsIgnored(const ColliderProxy& a, const ColliderProxy& b);
};

}  // namespace engine
