/*
 * Registers the id that names a tutorial item.
 */
#include "game/kit/tutorial/KelTutorialItemIdentifier.h"

ENGINE_REGISTER(KelTutorialItemIdentifier, "game.kit") {
    Field("id", &KelTutorialItemIdentifier::id);
}
