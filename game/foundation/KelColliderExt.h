#pragma once

#include <span>

#include "engine/physics/Collider.h"

/// Overlap tests between colliders by their world boxes (no physics query), and switching a collider off.
///
/// Boxes that only touch on a face count as colliding, and so do rotated shapes whose boxes overlap although the
/// shapes do not. A null element of a list never collides.
class KelColliderExt {
public:
    /// Holds only static members.
    KelColliderExt() = delete;

    /// True when the world boxes of the two colliders intersect.
    static bool IsColliding(const engine::Collider& collider, const engine::Collider& other);
    /// True when `collider` collides with some element of `others`; stops at the first hit.
    static bool IsColliding(const engine::Collider& collider, std::span<engine::Collider* const> others);
    /// True when some element of `colliders` collides with `other`; stops at the first hit.
    static bool IsColliding(std::span<engine::Collider* const> colliders, const engine::Collider& other);
    /// True when some element of `colliders` collides with some element of `others`, each of `colliders` in
    /// order trying all of `others` in order; stops at the first hit.
    static bool IsColliding(std::span<engine::Collider* const> colliders, std::span<engine::Collider* const> others);
    /// Disables the collider.
    static void DisableCollisions(engine::Collider& collider);
};
