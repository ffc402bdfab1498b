/*
 * Registers the main-menu marker component with the engine, with no fields to set.
 */
#include "game/level/VexMainMenuView.h"

ENGINE_REGISTER(VexMainMenuView, "game.level") {}
