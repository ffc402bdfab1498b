#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Where the game keeps what it writes between runs (the preference store, analytics logs).
class DataDirectory {
public:
    /// The folder name under the user's data directory.
    static constexpr std::string_view kFolderName = "dodgeball-arena";

    /// $XDG_DATA_HOME/dodgeball-arena when XDG_DATA_HOME is an absolute path, otherwise
    /// ~/.local/share/dodgeball-arena (home from $HOME, else the user database); empty when no home is known.
    static std::filesystem::path Default();

    /// Makes sure `dir` is a directory, creating it and any missing parents with permissions 0700; an existing
    /// folder keeps its permissions. On failure `outError` names the path and the reason.
    static bool Ensure(const std::filesystem::path& dir, std::string& outError);
};

}  // namespace engine
