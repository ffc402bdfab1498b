/*
 * Registers the component without fields, as its class only scopes event types.
 */
#include "game/foundation/EventManager.h"

ENGINE_REGISTER(EventManager, "game.foundation") {}
