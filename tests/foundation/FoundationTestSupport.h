#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/assets/AssetPaths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace foundation_test {

/// Scenes built in code: each name of the build list gets the objects its filler makes. The build list and
/// the content loader go back to empty when the scope ends.
class ScopedScenes {
public:
    using Filler = std::function<void(engine::Scene)>;

    explicit ScopedScenes(std::vector<std::pair<std::string, Filler>> scenes) {
        std::vector<engine::BuildScene> list;
        for (auto& [name, filler] : scenes) {
            list.push_back(engine::BuildScene{name, name});
            fillers[name] = filler;
        }
        engine::SceneManager::SetBuildList(std::move(list));
        engine::SceneManager::SetContentLoader([this](engine::Scene target, const engine::BuildScene& entry) {
            if (const Filler& fill = fillers[entry.name])
                fill(target);
            return true;
        });
    }
    ~ScopedScenes() {
        engine::SceneManager::SetContentLoader(nullptr);
        engine::SceneManager::SetBuildList({});
    }
    ScopedScenes(const ScopedScenes&) = delete;
    ScopedScenes& operator=(const ScopedScenes&) = delete;

private:
    std::map<std::string, Filler> fillers;
};

/// A throw-away assets folder whose resource files are written by the test; the previous assets folder comes
/// back when the scope ends.
class ScopedAssets {
public:
    ScopedAssets() : previous(engine::AssetPaths::Root()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dodgeball-foundation-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        root = pattern;
        std::filesystem::create_directories(root / "Resources");
        engine::AssetPaths::SetRoot(root);
    }
    ~ScopedAssets() {
        engine::AssetPaths::SetRoot(previous);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    ScopedAssets(const ScopedAssets&) = delete;
    ScopedAssets& operator=(const ScopedAssets&) = delete;

    /// Writes `text` to Resources/<resourcePath>.json; returns the file's path.
    std::string Write(const std::string& resourcePath, const std::string& text) {
        std::filesystem::path file = root / "Resources" / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file.string();
    }

private:
    std::filesystem::path previous;
    std::filesystem::path root;
};

}  // namespace foundation_test
