#pragma once

#include "game/kit/loaders/IKelSceneLoaderByIndex.h"
#include "game/kit/loaders/KelSceneLoaderBase.h"

/// Loads the scene at a build index at once: the switch happens at the start of the next frame.
class KelSceneLoaderByIndex : public KelSceneLoaderBase, public IKelSceneLoaderByIndex {
    ENGINE_TYPE(KelSceneLoaderByIndex, KelSceneLoaderBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelSceneLoaderByIndex() = default;

    using KelSceneLoaderBase::Mode;
    using KelSceneLoaderBase::SetMode;

    /// The build index of the scene Load() loads.
    int SceneBuildIndex() const override { return sceneBuildIndex; }
    /// Sets the build index of the scene Load() loads.
    void SetSceneBuildIndex(int value) override { sceneBuildIndex = value; }

    /// Loads the scene at SceneBuildIndex() in Mode().
    void Load() override;
    /// Loads the scene at `index` in single mode.
    void Load(int index) override;
    /// Loads the scene at `index` in `mode`.
    void Load(int index, engine::LoadSceneMode mode) override;

private:
    int sceneBuildIndex = 0;
};
