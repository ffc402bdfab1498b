#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {

/// An empty folder `name` under the temporary directory, made anew, with this process's id in its name so that
/// test programs running side by side never share one.
inline std::filesystem::path FreshTempFolder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dodgeball-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace test
