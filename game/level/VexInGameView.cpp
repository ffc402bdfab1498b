/*
 * Registers this separate view type under "game.level", again without fields.
 */
#include "game/level/VexInGameView.h"

ENGINE_REGISTER(VexInGameView, "game.level") {}
