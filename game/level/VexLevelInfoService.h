#pragma once

#include <memory>

#include "game/foundation/KelGlobalSingletonBase.h"
#include "game/level/IVexLevelInfoService.h"
#include "game/level/VexLevelInfoEntity.h"

/// Owns the level record for the whole run: loads it from the preference store, or makes and stores a fresh one.
///
/// Made on first use (the level loading service constructs it at its start); it has no lifecycle hook of its own.
/// A stored record that cannot be read is kept aside under "LevelInfo.damaged" with a warning and the game starts
/// over with a fresh record, as on a first run.
class VexLevelInfoService : public KelGlobalSingletonBase<VexLevelInfoService>, public IVexLevelInfoService {
    ENGINE_TYPE(VexLevelInfoService, KelGlobalSingletonBase<VexLevelInfoService>)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexLevelInfoService() = default;

    /// The level record; null until Construct() has run.
    VexLevelInfoEntity* LevelInfo() const { return levelInfo.get(); }
    /// Loads the stored record, or makes one at level index 0 and stores it at once.
    virtual void Construct();
    /// Stores the record under LevelInfo, replacing the stored text whole. Without a record (Construct() never
    /// ran) nothing is written, so that a stored record is never replaced by nothing.
    void Save();

protected:
    /// Replaces the record.
    void SetLevelInfo(std::unique_ptr<VexLevelInfoEntity> value) { levelInfo = std::move(value); }

private:
    std::unique_ptr<VexLevelInfoEntity> levelInfo;
};
