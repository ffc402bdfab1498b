#pragma once

#include "game/kit/loaders/KelSceneLoaderByName.h"

/// Loads a scene by name asynchronously without watching the load: no progress, no completion, and the scene
/// activates on its own at the start of a later frame.
class KelNonObservedAsyncSceneLoaderByName : public KelSceneLoaderByName {
    ENGINE_TYPE(KelNonObservedAsyncSceneLoaderByName, KelSceneLoaderByName)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelNonObservedAsyncSceneLoaderByName() = default;

    using KelSceneLoaderByName::Load;
    /// Starts loading the scene called `name` in single mode.
    void Load(const std::string& name) override;
    /// Starts loading the scene called `name` in `mode`.
    void Load(const std::string& name, engine::LoadSceneMode mode) override;
};
