#pragma once

#include "game/match/EnemyState.h"

/// The state of an opponent whose body is dead: no behaviour of its own. Entering it ends whatever the
/// opponent was doing, and the opponent decides nothing more.
class EnemyDeadState : public EnemyState {
    ENGINE_TYPE(EnemyDeadState, EnemyState)
};
