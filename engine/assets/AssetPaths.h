#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Where the game's asset files live: scenes/, Resources/ and the project settings file.
class AssetPaths {
public:
    /// The assets folder: the one set last, else $DODGEBALL_ASSETS, else ./assets, else the folder beside the
    /// executable's parent (installed layout).
    static const std::filesystem::path& Root();
    /// Sets the assets folder (the --assets option).
    static void SetRoot(std::filesystem::path root);
    /// The file of a resource path ("Prefabs/HeartImage" → <root>/Resources/Prefabs/HeartImage.json).
    static std::filesystem::path ResourceFile(std::string_view resourcePath);
    /// The file of a scene of the build list ("Level0" → <root>/scenes/Level0.json).
    static std::filesystem::path SceneFile(std::string_view scenePath);
};

}  // namespace engine
