#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/scene/SceneManager.h"

/// One level scene of the build list, as the level loading service found it.
///
/// Every load goes by BuildIndex(); loads replace or add scenes when the engine switches at the start of a later
/// frame, never inside the call.
class VexLevelScene {
public:
    /// An entry for build index 0 with no name yet.
    VexLevelScene() = default;

    /// Position of the scene in the build list, from 0.
    int BuildIndex() const { return buildIndex; }
    /// Sets the build-list position.
    void SetBuildIndex(int value) { buildIndex = value; }
    /// The number ending the scene's name (Level7 gives 7).
    int LevelIndex() const { return levelIndex; }
    /// Sets the level number.
    void SetLevelIndex(int value) { levelIndex = value; }
    /// The scene's file name without folder and extension.
    const std::string& Name() const { return name; }
    /// Sets the file name.
    void SetName(std::string value) { name = std::move(value); }
    /// The scene's path in the build list.
    const std::string& Path() const { return path; }
    /// Sets the path.
    void SetPath(std::string value) { path = std::move(value); }

    /// Requests a load that replaces every open scene.
    void Load() const;
    /// Requests a load in `mode` (single replaces, additive adds).
    void Load(engine::LoadSceneMode mode) const;
    /// Starts an asynchronous load that replaces every open scene; returns at once.
    std::shared_ptr<engine::AsyncOperation> LoadAsync() const;
    /// Starts an asynchronous load in `mode`; returns at once.
    std::shared_ptr<engine::AsyncOperation> LoadAsync(engine::LoadSceneMode mode) const;

private:
    int buildIndex = 0;
    int levelIndex = 0;
    std::string name;
    std::string path;
};
