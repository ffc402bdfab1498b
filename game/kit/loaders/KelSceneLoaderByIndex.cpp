/*
 * Both shorter loads end in the two-argument Load, the one place that calls the scene manager, so
 * overriding that one redirects all three.
 */
#include "game/kit/loaders/KelSceneLoaderByIndex.h"

ENGINE_REGISTER(KelSceneLoaderByIndex, "game.kit") {
    Field("sceneBuildIndex", &KelSceneLoaderByIndex::sceneBuildIndex);
}

void KelSceneLoaderByIndex::Load() {
    Load(SceneBuildIndex(), Mode());
}

void KelSceneLoaderByIndex::Load(int index) {
    Load(index, engine::LoadSceneMode::Single);
}

void KelSceneLoaderByIndex::Load(int index, engine::LoadSceneMode mode) {
    engine::SceneManager::LoadScene(index, mode);
}
