/*
 * Turns the names used by scenes and resources into file paths under one assets folder, which is
 * looked up on the first request and then remembered until SetRoot replaces it.
 */
#include "engine/assets/AssetPaths.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path& Configured() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path Discover() {
    if (const char* env = std::getenv("DODGEBALL_ASSETS"); env != nullptr && *env != '\0')
        return env;
    std::error_code ec;
    // absolute() pins the folder, so a later change of the working directory does not move it.
    if (std::filesystem::is_directory("assets/scenes", ec))
        return std::filesystem::absolute("assets", ec);
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // build/<preset>/app/dodgeball → the source tree's assets folder.
        for (std::filesystem::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "assets" / "scenes", ec))
                return dir / "assets";
        }
    }
    return "assets";
}

}  // namespace

const std::filesystem::path& AssetPaths::Root() {
    // An empty path means not set yet, so SetRoot with an empty path brings the discovery back.
    if (Configured().empty())
        Configured() = Discover();
    return Configured();
}

void AssetPaths::SetRoot(std::filesystem::path root) {
    Configured() = std::move(root);
}

std::filesystem::path AssetPaths::ResourceFile(std::string_view resourcePath) {
    return Root() / "Resources" / (std::string(resourcePath) + ".json");
}

std::filesystem::path AssetPaths::SceneFile(std::string_view scenePath) {
    std::filesystem::path p(scenePath);
    // "scenes/Level0.json" is taken from the root as it stands; "Level0" becomes
    // scenes/Level0.json.
    if (p.extension() == ".json")
        return Root() / p;
    return Root() / "scenes" / (std::string(scenePath) + ".json");
}

}  // namespace engine
