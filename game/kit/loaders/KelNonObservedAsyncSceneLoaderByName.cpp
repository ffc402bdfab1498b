/*
 * Replaces both loads that take a name; the inherited Load() reaches the two-argument one by
 * virtual call, so it becomes asynchronous too.
 */
#include "game/kit/loaders/KelNonObservedAsyncSceneLoaderByName.h"

ENGINE_REGISTER(KelNonObservedAsyncSceneLoaderByName, "game.kit") {}

void KelNonObservedAsyncSceneLoaderByName::Load(const std::string& name) {
    Load(name, engine::LoadSceneMode::Single);
}

void KelNonObservedAsyncSceneLoaderByName::Load(const std::string& name, engine::LoadSceneMode mode) {
    engine::SceneManager::LoadSceneAsync(name, mode);
}
