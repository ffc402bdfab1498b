/*
 * Gives content tests a fresh asset state, a recorder for animation events and ways to load a
 * scene and find its roots. Caches, report and project settings are shared by the whole process,
 * so GameAssets clears them on entry and its destructor unloads resources and restores the default
 * settings for the next test.
 */
#include "tests/content/ContentTestSupport.h"

#include "engine/animation/AnimationResources.h"
#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/assets/Resources.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(content_test::EventProbe, "tests.content") {}

namespace content_test {

GameAssets::GameAssets() {
    engine::AnimationResources::ClearCache();
    engine::ObjectFile::ClearCache();
    engine::AssetReport::Reset();
    engine::ProjectFiles::LoadProjectSettings();
}

GameAssets::~GameAssets() {
    engine::Resources::UnloadAll();
    engine::ObjectFile::ClearCache();
    engine::AnimationResources::ClearCache();
    engine::ProjectSettings::Current() = engine::ProjectSettings::Defaults();
}

int EventProbe::Count(std::string_view method) const {
    int n = 0;
    for (const Seen& s : seen)
        n += s.method == method ? 1 : 0;
    return n;
}

// Events are kept in order of arrival. Without a watched transform the position is the zero
// vector; returning true marks the message as received.
bool EventProbe::ReceiveMessage(std::string_view method, const engine::MessageArg& /*arg*/) {
    seen.push_back(Seen{std::string(method), watched != nullptr ? watched->Position() : engine::Vector3()});
    return true;
}

engine::Scene LoadScene(test::SceneContext& ctx, const std::string& name) {
    // Replaces the whole build list with this one scene, using the name as its path too.
    engine::SceneManager::SetBuildList({engine::BuildScene{name, name}});
    engine::ObjectFile::Install();
    engine::SceneManager::LoadScene(name);
    // The load is carried out by this frame; before it the lookup below would find nothing loaded.
    ctx.Step(1);
    return engine::SceneManager::GetSceneByName(name);
}

engine::GameObject* Root(engine::Scene scene, std::string_view name) {
    std::vector<engine::GameObject*> roots;
    scene.GetRootGameObjects(roots);
    for (engine::GameObject* go : roots) {
        if (go->Name() == name)
            return go;
    }
    return nullptr;
}

std::vector<engine::GameObject*> RootsNamed(engine::Scene scene, std::string_view prefix) {
    std::vector<engine::GameObject*> roots;
    std::vector<engine::GameObject*> out;
    scene.GetRootGameObjects(roots);
    for (engine::GameObject* go : roots) {
        if (go->Name().starts_with(prefix))
            out.push_back(go);
    }
    return out;
}

}  // namespace content_test
