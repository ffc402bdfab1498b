/*
 * Registers the view type under "game.level" without fields of its own.
 */
#include "game/level/VexGameView.h"

ENGINE_REGISTER(VexGameView, "game.level") {}
