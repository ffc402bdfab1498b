#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "game/match/EnemyState.h"

/// The opponent wanders: it walks to a random point of the navigation mesh within its search radius, and to a
/// new one each time it arrives. No decision of the opponent enters it; a level designer may.
class EnemyMovementState : public EnemyState {
    ENGINE_TYPE(EnemyMovementState, EnemyState)
public:
    /// A random walkable point within the search radius of the opponent; the opponent's own position when the
    /// mesh has none there.
    engine::Vector3 FindRandomPointOnNavmesh() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnReachTarget();

    engine::Event<void()>::Id reachHandler = 0;
};
