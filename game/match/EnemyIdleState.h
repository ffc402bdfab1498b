#pragma once

#include "game/match/EnemyState.h"

/// The opponent's idle state: it has no behaviour of its own; entering it only ends the previous state.
class EnemyIdleState : public EnemyState {
    ENGINE_TYPE(EnemyIdleState, EnemyState)
};
