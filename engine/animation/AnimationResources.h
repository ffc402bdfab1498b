#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

/// Where animation assets named by resource path live on disk: by default where every resource lives
/// (AssetPaths: "Animation/Character" is <assets>/Resources/Animation/Character.json), unless a lookup is
/// plugged in.
class AnimationResources {
public:
    /// Maps a resource path to the file that holds it.
    using Resolver = std::function<std::filesystem::path(std::string_view resourcePath)>;

    /// Replaces the lookup; an empty resolver restores the default. Assets already cached stay cached.
    static void SetResolver(Resolver resolver);
    /// The file of `resourcePath` under the current lookup.
    static std::filesystem::path ResourceFile(std::string_view resourcePath);
    /// Forgets every cached controller and clip, so the next load reads the files again. Animators keep the
    /// assets they already hold.
    static void ClearCache();
};

}  // namespace engine
