#pragma once

#include <string>

#include "game/kit/loaders/IKelSceneLoader.h"

/// A scene loader that names its scene by name (or path).
class IKelSceneLoaderByName : public virtual IKelSceneLoader {
public:
    using IKelSceneLoader::Load;

    /// The name of the scene Load() loads.
    virtual const std::string& SceneName() const = 0;
    /// Sets the name of the scene Load() loads.
    virtual void SetSceneName(std::string value) = 0;
    /// Loads the scene called `sceneName` in single mode; the stored name and mode are left as they are.
    virtual void Load(const std::string& sceneName) = 0;
    /// Loads the scene called `sceneName` in `mode`.
    virtual void Load(const std::string& sceneName, engine::LoadSceneMode mode) = 0;
};
