/*
 * Registers the type and leaves its hooks to EnemyState.
 */
#include "game/match/EnemyIdleState.h"

ENGINE_REGISTER(EnemyIdleState, "game.match") {}
