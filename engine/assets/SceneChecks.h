#pragma once

#include <functional>
#include <string>

#include "engine/scene/Scene.h"

namespace engine {

/// Checks that libraries above the engine add to the asset check: each one runs on every scene file the check builds
/// right after the scene was built from its file, before any hook (the objects exist, nothing has come to life).
/// A check reports what it finds through AssetReport, naming the file and where in the scene.
class SceneChecks {
public:
    /// Looks at one built scene; `file` is the scene's file.
    using Check = std::function<void(Scene scene, const std::string& file)>;

    /// Adds a check (libraries add theirs once, at start-up); returns true so it can initialise a static.
    static bool Add(Check check);
    /// Runs every check on `scene`, in the order they were added.
    static void Run(Scene scene, const std::string& file);
};

}  // namespace engine
