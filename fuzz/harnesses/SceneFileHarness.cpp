#include <string>

#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/SceneChecks.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "fuzz/FuzzHarness.h"

namespace fuzz {

// A scene file read the way the asset check reads one: built into a scene that never comes to life (no hook
// runs), then checked as a level; prefab instances in it load the shipped prefabs.
void FuzzSceneFile(Input input) {
    PrepareOnce();
    const std::string file = (WorkFolder() / "Level1.json").string();
    WriteFile(file, input);
    engine::ObjectFile::ClearCache();
    engine::SceneRuntime::Reset();
    const int errorsBefore = engine::AssetReport::ErrorCount();
    engine::Scene target = engine::SceneManager::CreateScene("Level1");
    engine::SceneRuntime::Get().MarkBuilding(target, true);
    const bool built = engine::ObjectFile::BuildSceneFromFile(target, file);
    Expect(built || engine::AssetReport::ErrorCount() > errorsBefore, "a scene file failed without an error report");
    engine::SceneChecks::Run(target, file);
    engine::SceneRuntime::Reset();
}

}  // namespace fuzz
