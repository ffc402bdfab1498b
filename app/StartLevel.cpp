#include "app/StartLevel.h"

#include "game/foundation/KelEnumExt.h"
#include "game/foundation/VexHostPrefKeys.h"
#include "game/level/VexLevelInfoEntity.h"
#include "game/level/VexStoredRecords.h"

namespace app {

void WriteStartLevel(int levelIndex, bool namesALevel) {
    std::unique_ptr<VexLevelInfoEntity> record =
        VexStoredRecords::Read<VexLevelInfoEntity>(VexHostPrefKeys::LevelInfo, "level record", nullptr);
    if (!record)
        record = std::make_unique<VexLevelInfoEntity>();
    record->SetCurrentLevelIndex(levelIndex);
    // The label shows the fake index + 1; it only ever grows, so it is raised to the chosen level, never lowered,
    // and only to a level that exists (the game falls back to the first level for any other).
    if (namesALevel && record->FakeLevelIndex() < levelIndex)
        record->SetFakeLevelIndex(levelIndex);
    KelEnumExt::SetObject(VexHostPrefKeys::LevelInfo, *record);
}

}  // namespace app
