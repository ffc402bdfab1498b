#pragma once

#include <string>

namespace engine {

/// The project-wide files of the assets folder: the project settings (layers, tags, gravity, time step,
/// navigation agent size) and the build list (scenes/build.json).
class ProjectFiles {
public:
    /// Reads ProjectSettings.json into ProjectSettings::Current(); keeps the defaults for what is missing or
    /// wrong (each problem reported). Returns false when the file was unusable.
    static bool LoadProjectSettings();
    /// Reads scenes/build.json into the scene manager's build list. Returns false when it was unusable.
    static bool LoadBuildList();
    /// Loads every scene of the build list, every other scene file under scenes/, and every prefab and asset
    /// under Resources without running any hook, reporting every problem. Returns the number of errors (0 when
    /// everything is sound).
    static int CheckAll();
};

}  // namespace engine
