#include <memory>
#include <string>

#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzHarness.h"

namespace fuzz {

// A prefab file read as the resource loader reads one into a template; the prefabs it instances are the shipped
// ones.
void FuzzPrefabFile(Input input) {
    PrepareOnce();
    const std::string file = (WorkFolder() / "Prefab.json").string();
    WriteFile(file, input);
    engine::ObjectFile::ClearCache();
    const int errorsBefore = engine::AssetReport::ErrorCount();
    std::unique_ptr<engine::GameObject> prefab = engine::ObjectFile::BuildPrefab("Prefabs/Fuzzed", file);
    Expect(prefab != nullptr || engine::AssetReport::ErrorCount() > errorsBefore,
           "a prefab file gave no template without an error report");
}

}  // namespace fuzz
