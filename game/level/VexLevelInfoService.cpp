/*
 * Loads the level record from the preference store, or creates and stores a fresh one, and writes
 * it back on request. Construct() has to run before Save() can write anything.
 */
#include "game/level/VexLevelInfoService.h"

#include "engine/core/Log.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/VexHostPrefKeys.h"
#include "game/level/VexStoredRecords.h"

ENGINE_REGISTER(VexLevelInfoService, "game.level") {}

void VexLevelInfoService::Construct() {
    // Running this again replaces the owned record, so a pointer taken earlier from LevelInfo()
    // must not be kept across the call.
    SetLevelInfo(VexStoredRecords::Read<VexLevelInfoEntity>(VexHostPrefKeys::LevelInfo, "level record", this));
    if (LevelInfo() != nullptr)
        return;
    SetLevelInfo(std::make_unique<VexLevelInfoEntity>());
    Save();
}

void VexLevelInfoService::Save() {
    if (LevelInfo() == nullptr) {
        engine::Log::Warning("The level record was never loaded; the stored one is left as it is.", this);
        return;
    }
    KelEnumExt::SetObject(VexHostPrefKeys::LevelInfo, *LevelInfo());
}
