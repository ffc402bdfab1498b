/*
 * Checks the scene loaders placed in a scene and reports targets they must not load. CheckScene is
 * registered as a scene check; it goes through the scene root by root, turns each loader's setting
 * into a build index and hands it to CheckTarget, which reports at most one error per loader.
 * Where and PathOf build the location text for each report.
 */
#include "game/kit/loaders/KelSceneLoaderChecks.h"

#include <vector>

#include "engine/assets/AssetReport.h"
#include "engine/assets/SceneChecks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/kit/loaders/KelSceneInvokerAfterSeconds.h"
#include "game/kit/loaders/KelSceneLoaderByIndex.h"
#include "game/kit/loaders/KelSceneLoaderByName.h"

namespace {

// Exists for its initializer, which registers the check during static initialization; nothing
// reads the value, hence the attribute.
[[maybe_unused]] const bool kRegistered = engine::SceneChecks::Add(&KelSceneLoaderChecks::CheckScene);

// Climbs from the object to its root, putting each parent's name in front: an object Play under
// Panel under Canvas gives "Canvas/Panel/Play".
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (engine::Transform* t = object.GetTransform()->Parent(); t != nullptr; t = t->Parent())
        path = t->GetGameObject()->Name() + "/" + path;
    return path;
}

std::string Where(const engine::Component& c, std::string_view field) {
    return "object " + PathOf(*c.GetGameObject()) + ", " + c.Type().Name() + "." + std::string(field);
}

// Reports a loader of the build-list entry at `index` (-1 when it names none); `named` says how it named it.
void CheckTarget(const engine::Component& loader, std::string_view field, int index, const std::string& named,
                 const std::string& file) {
    const auto& build = engine::SceneManager::BuildList();
    // The range test has to come first, because the level test further down uses the index to read
    // the build list. It also catches -1 and, with an empty list, every index.
    if (index < 0 || index >= static_cast<int>(build.size())) {
        engine::AssetReport::Error(
            file, Where(loader, field),
            "loads " + named + ", which is not in the build list (" + std::to_string(build.size()) + " scenes)");
    } else if (index == 0) {
        engine::AssetReport::Error(file, Where(loader, field),
                                   "loads " + named + ", the first scene: it holds the long-lived services");
    } else if (KelSceneLoaderChecks::IsLevelSceneName(build[static_cast<std::size_t>(index)].name)) {
        engine::AssetReport::Error(file, Where(loader, field),
                                   "loads " + named +
                                       ", a level scene: levels load through the level flow, which keeps the level "
                                       "record");
    }
}

}  // namespace

// Counts the digits at the end of the name, then compares the five characters before them with
// "Level". "Level12" has 2 digits and 7 characters, just enough for 2 + 5, and matches. "Level"
// fails for lack of digits, "42" is too short, and "BonusLevel3" matches because text in front is
// allowed.
bool KelSceneLoaderChecks::IsLevelSceneName(std::string_view name) {
    std::size_t digits = 0;
    while (digits < name.size() && name[name.size() - 1 - digits] >= '0' && name[name.size() - 1 - digits] <= '9')
        ++digits;
    constexpr std::string_view kLevel = "Level";
    return digits > 0 && name.size() >= digits + kLevel.size() &&
           name.substr(name.size() - digits - kLevel.size(), kLevel.size()) == kLevel;
}

void KelSceneLoaderChecks::CheckScene(engine::Scene scene, const std::string& file) {
    std::vector<engine::GameObject*> roots;
    scene.GetRootGameObjects(roots);
    for (engine::GameObject* root : roots) {
        std::vector<KelSceneLoaderByIndex*> byIndex;
        root->GetComponentsInChildren(byIndex, true);
        for (KelSceneLoaderByIndex* loader : byIndex) {
            const int index = loader->SceneBuildIndex();
            CheckTarget(*loader, "sceneBuildIndex", index, "build index " + std::to_string(index), file);
        }
        std::vector<KelSceneLoaderByName*> byName;
        root->GetComponentsInChildren(byName, true);
        for (KelSceneLoaderByName* loader : byName) {
            const std::string& name = loader->SceneName();
            // An empty name becomes -1 without a lookup, so CheckTarget reports it as missing from
            // the build list.
            const int index = name.empty() ? -1 : engine::SceneManager::GetBuildIndexByScenePath(name);
            CheckTarget(*loader, "sceneName", index, "the scene \"" + name + "\"", file);
        }
        std::vector<KelSceneInvokerAfterSeconds*> invokers;
        root->GetComponentsInChildren(invokers, true);
        for (KelSceneInvokerAfterSeconds* invoker : invokers) {
            // Only the missing reference is reported here; a loader's target is checked where the
            // loader itself is found.
            if (invoker->SceneLoader() == nullptr)
                engine::AssetReport::Warning(file, Where(*invoker, "sceneLoader"), "has no scene loader to call");
        }
    }
}
