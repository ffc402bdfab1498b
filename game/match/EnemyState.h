#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/StateComponent.h"

class Enemy;

/// Base of the opponent's states: a state lives in its component's enable, frame and disable hooks, and knows
/// the opponent it belongs to.
class EnemyState : public engine::StateComponent {
    ENGINE_TYPE(EnemyState, engine::StateComponent)
public:
    /// The opponent this state belongs to, or null when none was found.
    Enemy* GetEnemy() const { return enemy.Get(); }

protected:
    EnemyState() = default;
    /// Finds the opponent on this object or above it, else below it.
    void OnCreate() override;

    engine::Ref<Enemy> enemy;
};
