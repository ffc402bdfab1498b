/*
 * Registers the loader base type with its load mode field.
 */
#include "game/kit/loaders/KelSceneLoaderBase.h"

ENGINE_REGISTER(KelSceneLoaderBase, "game.kit") {
    Field("mode", &KelSceneLoaderBase::mode);
}
