#pragma once

#include <array>

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "game/match/EnemyState.h"

/// The opponent looks for a ball: it walks to the nearest ball within its search radius and searches again
/// when it gets there. That ball may be another character's, which it cannot take; balls whose owner is dead
/// are passed over, since no living character can ever take them again. Once it owns a ball it only ever
/// follows that one, every frame, wherever it flies, rolls or is carried.
///
/// With no ball in reach it stands and waits in this state until its body next arrives somewhere (after a
/// stun, say) or the state is entered again.
class EnemySearchState : public EnemyState {
    ENGINE_TYPE(EnemySearchState, EnemyState)
public:
    /// Most balls one search looks at.
    static constexpr int kMaxBalls = 32;

    /// Looks for the nearest ball not owned by a dead character and walks to it (nothing when the opponent
    /// already has its own ball).
    void Search();
    /// Stops listening for the body's arrival.
    void StopSearch();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnReachTarget();

    engine::Event<void()>::Id reachHandler = 0;
    std::array<engine::Collider*, kMaxBalls> found{};
};
