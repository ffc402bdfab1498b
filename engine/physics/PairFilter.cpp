/*
 * Decides which collider pairs Bullet keeps and maintains the per-pair ignore lists. Bullet asks
 * through needBroadphaseCollision, which finds both proxies and leaves the answer to Allowed.
 * SetIgnored edits the lists that IsIgnored, and through it Allowed, reads.
 */
#include "engine/physics/PairFilter.h"

#include <algorithm>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* a =
        static_cast<const ColliderProxy*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* b =
        static_cast<const ColliderProxy*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    // An object without a proxy pairs with nothing.
    return a != nullptr && b != nullptr && Allowed(*a, *b);
}

bool PairFilter::Allowed(const ColliderProxy& a, const ColliderProxy& b) {
    // Two colliders without a body are not parts of one body, hence the null check.
    if (a.body != nullptr && a.body == b.body)
        return false;  // parts of one body never touch each other
    if (!PhysicsSettings::Get().LayersCollide(a.layer, b.layer))
        return false;
    const bool dynamicA = a.body != nullptr && !a.body->isKinematic;
    const bool dynamicB = b.body != nullptr && !b.body->isKinematic;
    if (!dynamicA && !dynamicB) {
        // Nothing moves the other: only a trigger with a body on one side reports anything.
        if (!(a.isTrigger || b.isTrigger) || (a.body == nullptr && b.body == nullptr))
            return false;
    }
    // Asking one side is enough, since SetIgnored writes both lists.
    return !IsIgnored(a, b);
}

bool PairFilter::SetIgnored(ColliderProxy& a, ColliderProxy& b, bool ignore) {
    // Returning early on a repeated request keeps this method from adding the same handle twice.
    if (&a == &b || IsIgnored(a, b) == ignore)
        return false;
    const ObjectHandle ha = a.collider->Handle();
    const ObjectHandle hb = b.collider->Handle();
    if (ignore) {
        a.ignored.push_back(hb);
        b.ignored.push_back(ha);
    } else {
        std::erase(a.ignored, hb);
        std::erase(b.ignored, ha);
    }
    return true;
}

bool PairFilter::IsIgnored(const ColliderProxy& a, const ColliderProxy& b) {
    const ObjectHandle other = b.collider->Handle();
    for (ObjectHandle h : a.ignored) {
        if (h == other)
            return true;
    }
    return false;
}

}  // namespace engine
