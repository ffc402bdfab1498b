/*
 * Registers the type under its module name, with no fields listed.
 */
#include "game/foundation/VexBootSceneLoader.h"

ENGINE_REGISTER(VexBootSceneLoader, "game.foundation") {}
