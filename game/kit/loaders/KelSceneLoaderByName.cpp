/*
 * Load() supplies the stored name and mode, Load(name) supplies single mode, and both pass through
 * the two-argument Load to the scene manager.
 */
#include "game/kit/loaders/KelSceneLoaderByName.h"

ENGINE_REGISTER(KelSceneLoaderByName, "game.kit") {
    Field("sceneName", &KelSceneLoaderByName::sceneName);
}

void KelSceneLoaderByName::Load() {
    Load(SceneName(), Mode());
}

void KelSceneLoaderByName::Load(const std::string& name) {
    Load(name, engine::LoadSceneMode::Single);
}

void KelSceneLoaderByName::Load(const std::string& name, engine::LoadSceneMode mode) {
    engine::SceneManager::LoadScene(name, mode);
}
