#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationResources.h"
#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "tests/input/InputTestSupport.h"
#include "tests/support/ReflectedFields.h"

namespace kit_test {

using test::SetField;
using test::SetReference;

/// A build list of empty scenes with these names for one test; it goes back to empty when the scope ends.
class ScopedBuildList {
public:
    explicit ScopedBuildList(const std::vector<std::string>& names) {
        std::vector<engine::BuildScene> list;
        for (const std::string& name : names)
            list.push_back(engine::BuildScene{name, name});
        engine::SceneManager::SetBuildList(std::move(list));
        engine::SceneManager::SetContentLoader([](engine::Scene, const engine::BuildScene&) { return true; });
    }
    ~ScopedBuildList() {
        engine::SceneManager::SetContentLoader(nullptr);
        engine::SceneManager::SetBuildList({});
    }
    ScopedBuildList(const ScopedBuildList&) = delete;
    ScopedBuildList& operator=(const ScopedBuildList&) = delete;
};

/// Sets a reflected field of a settings asset (or any reflected object) of `type`, as its file would.
inline bool SetObjectField(engine::Object& object, const engine::TypeInfo& type, std::string_view field,
                           const nlohmann::ordered_json& value) {
    class Context final : public engine::ReadContext {
    public:
        void Error(std::string_view) override { ok = false; }
        void Warning(std::string_view) override {}
        engine::Object* ResolveReference(const nlohmann::ordered_json&, const engine::TypeInfo&) override {
            return nullptr;
        }
        int LayerFromName(std::string_view) override { return -1; }
        void PushPath(std::string_view) override {}
        void PopPath() override {}
        bool ok = true;
    };
    const engine::FieldInfo* info = type.FindField(field);
    if (info == nullptr)
        return false;
    Context ctx;
    return info->read(&object, value, ctx) && ctx.ok;
}

/// The game's own assets for one test (project settings read, caches fresh), forgotten afterwards. Declare it
/// after the scene context.
class GameAssets {
public:
    GameAssets() {
        engine::AnimationResources::ClearCache();
        engine::ObjectFile::ClearCache();
        engine::ObjectFile::Install();
        engine::AssetReport::Reset();
        engine::ProjectFiles::LoadProjectSettings();
    }
    ~GameAssets() {
        engine::Resources::UnloadAll();
        engine::ObjectFile::ClearCache();
        engine::AnimationResources::ClearCache();
        engine::ProjectSettings::Current() = engine::ProjectSettings::Defaults();
    }
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;
};

/// Number of captured warnings that contain `text`.
inline int Warnings(const engine::LogCapture& log, std::string_view text) {
    int n = 0;
    for (const engine::LogEntry& e : log.Entries())
        n += e.level == engine::LogLevel::Warning && e.message.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace kit_test
