#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

/// Chooses where one agent (its owner) should go: a current target, the world position to head for now, and
/// whether the agent counts as arrived. It never moves anything; the agent's own code steers to TargetPosition().
class IKelAITargetController {
public:
    virtual ~IKelAITargetController() = default;

    /// The agent served, or null before Initialize (or once it is gone).
    virtual engine::Transform* Owner() const = 0;
    /// The current target, or null.
    virtual engine::Transform* Target() const = 0;
    /// The world position the agent should head for now.
    virtual engine::Vector3 TargetPosition() const = 0;
    /// Binds the controller to its agent.
    virtual void Initialize(engine::Transform* owner) = 0;
    /// Heads for the current target again (where it is now); returns it, or null.
    virtual engine::Transform* GoToLast() = 0;
    /// Chooses the next target; returns it, or null.
    virtual engine::Transform* GoToNext() = 0;
    /// Heads for an explicit position.
    virtual void GoToPosition(const engine::Vector3& position) = 0;
    /// True when the agent is horizontally closer than `stoppingDistance` to where it is going.
    virtual bool IsReachedToTargetPosition(float stoppingDistance) = 0;
};
