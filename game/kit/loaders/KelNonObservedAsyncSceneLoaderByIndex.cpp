/*
 * Overrides both loads that take an index; the inherited Load() calls the two-argument one
 * virtually, so it becomes asynchronous too.
 */
#include "game/kit/loaders/KelNonObservedAsyncSceneLoaderByIndex.h"

ENGINE_REGISTER(KelNonObservedAsyncSceneLoaderByIndex, "game.kit") {}

void KelNonObservedAsyncSceneLoaderByIndex::Load(int index) {
    Load(index, engine::LoadSceneMode::Single);
}

void KelNonObservedAsyncSceneLoaderByIndex::Load(int index, engine::LoadSceneMode mode) {
    engine::SceneManager::LoadSceneAsync(index, mode);
}
