#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Scene.h"

/// What the asset check looks for in the scene loaders of a scene (registered with engine::SceneChecks):
///
/// - a loader whose build index or scene name is not in the build list (error);
/// - a loader of the first scene, which holds the long-lived services (error);
/// - a loader of a level scene, which would bypass the level record that decides which level plays (error);
/// - an invoker without a scene loader (warning).
///
/// Each problem names the scene file, the object's path in the scene and the field.
class KelSceneLoaderChecks {
public:
    /// Holds only static members.
    KelSceneLoaderChecks() = delete;

    /// Reports the problems of the loaders and invokers in `scene`, built from `file`.
    static void CheckScene(engine::Scene scene, const std::string& file);
    /// True for a scene name the level flow counts as a level: "Level" followed by digits at its end.
    static bool IsLevelSceneName(std::string_view name);
};
