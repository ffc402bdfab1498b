#pragma once

#include "game/kit/loaders/IKelSceneLoader.h"

/// A scene loader that names its scene by build index.
class IKelSceneLoaderByIndex : public virtual IKelSceneLoader {
public:
    using IKelSceneLoader::Load;

    /// The build index of the scene Load() loads.
    virtual int SceneBuildIndex() const = 0;
    /// Sets the build index of the scene Load() loads.
    virtual void SetSceneBuildIndex(int value) = 0;
    /// Loads the scene at `sceneBuildIndex` in single mode; the stored index and mode are left as they are.
    virtual void Load(int sceneBuildIndex) = 0;
    /// Loads the scene at `sceneBuildIndex` in `mode`.
    virtual void Load(int sceneBuildIndex, engine::LoadSceneMode mode) = 0;
};
