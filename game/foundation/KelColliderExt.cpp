/*
 * Decides whether colliders overlap by intersecting their world bounds. The pair test does the
 * geometry and the list forms loop down to it: list against list calls one against list, which
 * calls the pair test. The loops drop null elements before dereferencing them, and an empty list
 * gives false.
 */
#include "game/foundation/KelColliderExt.h"

bool KelColliderExt::IsColliding(const engine::Collider& collider, const engine::Collider& other) {
    return collider.Bounds().Intersects(other.Bounds());
}

bool KelColliderExt::IsColliding(const engine::Collider& collider, std::span<engine::Collider* const> others) {
    for (const engine::Collider* other : others) {
        if (other != nullptr && IsColliding(collider, *other))
            return true;
    }
    return false;
}

bool KelColliderExt::IsColliding(std::span<engine::Collider* const> colliders, const engine::Collider& other) {
    for (const engine::Collider* collider : colliders) {
        if (collider != nullptr && IsColliding(*collider, other))
            return true;
    }
    return false;
}

bool KelColliderExt::IsColliding(std::span<engine::Collider* const> colliders,
                                 std::span<engine::Collider* const> others) {
    // With 3 colliders against 4 others, a complete miss costs up to 12 box tests.
    for (const engine::Collider* collider : colliders) {
        if (collider != nullptr && IsColliding(*collider, others))
            return true;
    }
    return false;
}

void KelColliderExt::DisableCollisions(engine::Collider& collider) {
    collider.SetEnabled(false);
}
