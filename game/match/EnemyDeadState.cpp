/*
 * Only registers the type; its hooks are those of EnemyState.
 */
#include "game/match/EnemyDeadState.h"

ENGINE_REGISTER(EnemyDeadState, "game.match") {}
