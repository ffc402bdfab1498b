/*
 * Forwards load requests to the engine's scene manager by build index; the overloads without a
 * mode pass Single, so the mode overloads hold the actual calls.
 */
#include "game/level/VexLevelScene.h"

void VexLevelScene::Load() const {
    Load(engine::LoadSceneMode::Single);
}

void VexLevelScene::Load(engine::LoadSceneMode mode) const {
    engine::SceneManager::LoadScene(buildIndex, mode);
}

std::shared_ptr<engine::AsyncOperation> VexLevelScene::LoadAsync() const {
    return LoadAsync(engine::LoadSceneMode::Single);
}

std::shared_ptr<engine::AsyncOperation> VexLevelScene::LoadAsync(engine::LoadSceneMode mode) const {
    return engine::SceneManager::LoadSceneAsync(buildIndex, mode);
}
