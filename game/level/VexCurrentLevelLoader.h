#pragma once

#include "game/kit/loaders/KelSceneLoaderBase.h"

/// A scene loader for scenes outside the levels (credits, menus) that go back to the game: Load() has the level
/// loading service load the level the level record names, so the record stays the one thing that decides which
/// level plays. The load mode is not used (levels always replace what is loaded). Without a level loading service
/// in the loaded scenes it warns and loads nothing. It loads once: later calls do nothing.
class VexCurrentLevelLoader : public KelSceneLoaderBase {
    ENGINE_TYPE(VexCurrentLevelLoader, KelSceneLoaderBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexCurrentLevelLoader() = default;

    /// Starts loading the level the record names.
    void Load() override;

private:
    bool loadRequested = false;
};
