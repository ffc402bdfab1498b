#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

/// Where animation assets named by resource path live on disk. The asset loader can plug its own lookup in;
/// until then "Animation/Character" is read from $DODGEBALL_ASSETS (or ./assets) + "/Resources/" + path + ".json".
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
