/*
 * Resolves a scene name to its build index and loads the run's first scene from such an index. The
 * build list must be loaded before the lookup.
 */
#include "app/StartScene.h"

#include "engine/app/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"

namespace app {

int FindStartScene(const std::string& name, std::string& outError) {
    const auto& scenes = engine::SceneManager::BuildList();
    // The comparison is exact, and the first of several equal names wins.
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].name == name)
            return static_cast<int>(i);
    }
    std::string list;
    for (const engine::BuildScene& scene : scenes)
        list += (list.empty() ? "" : ", ") + scene.name;
    outError = "--scene: there is no scene \"" + name +
               "\" in the build list; the scenes are: " + (list.empty() ? "(none)" : list);
    return -1;
}

bool LoadStartScene(int buildIndex) {
    // Index 0 or below takes the ordinary first-scene path, the one that can report failure here.
    if (buildIndex <= 0)
        return engine::FrameLoop::LoadFirstScene();
    engine::SceneManager::LoadScene(buildIndex);
    engine::SceneRuntime::Get().ProcessStartupSceneRequests();
    return true;
}

}  // namespace app
