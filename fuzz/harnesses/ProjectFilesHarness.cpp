/*
 * Feeds one input to two loaders that write process-wide state, then checks what that state holds.
 * Each run saves the live state, points the asset root at a scratch folder, loads, checks, and
 * restores, so the next input starts from the same values.
 */
#include <filesystem>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "fuzz/FuzzHarness.h"

namespace fuzz {

// The project-wide files: the same bytes are read as ProjectSettings.json and as the build list, from an assets
// folder of their own; the shipped settings are put back afterwards for the other harnesses.
void FuzzProjectFiles(Input input) {
    PrepareOnce();
    // Made on the first run only; later runs overwrite the two files in it.
    static const std::filesystem::path root = [] {
        std::filesystem::create_directories(WorkFolder() / "project" / "scenes");
        return WorkFolder() / "project";
    }();
    WriteFile(root / "ProjectSettings.json", input);
    WriteFile(root / "scenes" / "build.json", input);
    // Copied by value, since Current() gives the live object that the load below may change.
    const engine::ProjectSettings settings = engine::ProjectSettings::Current();
    const std::vector<engine::BuildScene> buildList = engine::SceneManager::BuildList();
    const float fixedStep = engine::Time::FixedDeltaTime();
    const float maximumStep = engine::Time::MaximumDeltaTime();
    const std::filesystem::path shipped = engine::AssetPaths::Root();

    engine::AssetPaths::SetRoot(root);
    engine::ObjectFile::ClearCache();
    engine::ProjectFiles::LoadProjectSettings();
    const engine::ProjectSettings& read = engine::ProjectSettings::Current();
    // Checked whatever the load made of the input: a step of 0.5 must not get through, and NaN
    // fails both comparisons.
    Expect(read.fixedDeltaTime >= 0.001f && read.fixedDeltaTime <= 0.1f, "fixedTimestep outside its range");
    Expect(read.agentRadius >= 0.05f && read.agentRadius <= 5.0f, "agentRadius outside its range");
    if (engine::ProjectFiles::LoadBuildList()) {
        for (const engine::BuildScene& scene : engine::SceneManager::BuildList())
            Expect(!scene.name.empty(), "a build list entry without a name");
    }

    // The root goes back before the cache is cleared, so later reads resolve against the shipped
    // files.
    engine::AssetPaths::SetRoot(shipped);
    engine::ObjectFile::ClearCache();
    engine::ProjectSettings::Current() = settings;
    engine::SceneManager::SetBuildList(buildList);
    engine::Time::SetFixedDeltaTime(fixedStep);
    engine::Time::SetMaximumDeltaTime(maximumStep);
}

}  // namespace fuzz
