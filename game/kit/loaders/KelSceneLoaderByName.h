#pragma once

#include <string>

#include "game/kit/loaders/IKelSceneLoaderByName.h"
#include "game/kit/loaders/KelSceneLoaderBase.h"

/// Loads a scene by name (or path) at once: the switch happens at the start of the next frame.
class KelSceneLoaderByName : public KelSceneLoaderBase, public IKelSceneLoaderByName {
    ENGINE_TYPE(KelSceneLoaderByName, KelSceneLoaderBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelSceneLoaderByName() = default;

    using KelSceneLoaderBase::Mode;
    using KelSceneLoaderBase::SetMode;

    /// The name of the scene Load() loads.
    const std::string& SceneName() const override { return sceneName; }
    /// Sets the name of the scene Load() loads.
    void SetSceneName(std::string value) override { sceneName = std::move(value); }

    /// Loads the scene called SceneName() in Mode().
    void Load() override;
    /// Loads the scene called `name` in single mode.
    void Load(const std::string& name) override;
    /// Loads the scene called `name` in `mode`.
    void Load(const std::string& name, engine::LoadSceneMode mode) override;

private:
    std::string sceneName;
};
