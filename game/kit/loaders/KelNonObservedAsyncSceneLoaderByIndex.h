#pragma once

#include "game/kit/loaders/KelSceneLoaderByIndex.h"

/// Loads the scene at a build index asynchronously without watching the load: no progress, no completion, and
/// the scene activates on its own at the start of a later frame.
class KelNonObservedAsyncSceneLoaderByIndex : public KelSceneLoaderByIndex {
    ENGINE_TYPE(KelNonObservedAsyncSceneLoaderByIndex, KelSceneLoaderByIndex)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelNonObservedAsyncSceneLoaderByIndex() = default;

    using KelSceneLoaderByIndex::Load;
    /// Starts loading the scene at `index` in single mode.
    void Load(int index) override;
    /// Starts loading the scene at `index` in `mode`.
    void Load(int index, engine::LoadSceneMode mode) override;
};
