#pragma once

#include "engine/math/Vector3.h"

/// The body of every character, as the match sees it: the player's rigid body and the opponents' navigation
/// agents answer the same calls.
class IController {
public:
    /// Bodies are components: their scene objects own and destroy them.
    virtual ~IController() = default;

    /// Remaining health; starts at the body's maximum health.
    virtual int CurrentHealth() const = 0;
    /// Whether the body currently moves and reacts.
    virtual bool Active() const = 0;
    /// Whether the body stands on something.
    virtual bool IsGrounded() const = 0;
    /// Steers the body: a direction for the player's body, a world destination for an opponent's.
    virtual void Move(engine::Vector3 direction) = 0;
    /// Lets the body move.
    virtual void Activate() = 0;
    /// Stops the body from moving.
    virtual void Deactivate() = 0;
    /// Puts the body at `position`.
    virtual void Teleport(engine::Vector3 position) = 0;
    /// Applies a hit of `damage` health.
    virtual void TakeDamage(int damage) = 0;
};
