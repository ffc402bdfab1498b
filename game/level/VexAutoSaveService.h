#pragma once

#include "engine/core/Ref.h"
#include "game/foundation/KelGlobalSingletonBase.h"
#include "game/level/IVexAutoSaveService.h"
#include "game/level/VexLevelInfoService.h"
#include "game/level/VexUserInfoService.h"

/// Writes the level record and then the user record once more when the game quits, changed or not.
///
/// Placed in the first scene; it only takes the two services at start (making them when they do not exist yet)
/// and saves nothing then.
class VexAutoSaveService : public KelGlobalSingletonBase<VexAutoSaveService>, public IVexAutoSaveService {
    ENGINE_TYPE(VexAutoSaveService, KelGlobalSingletonBase<VexAutoSaveService>)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexAutoSaveService() = default;

    /// Takes the two record services whose records are written on quit.
    virtual void Construct(VexLevelInfoService* levelInfoService, VexUserInfoService* userInfoService);

protected:
    /// The owner of the level record; null once it is gone.
    VexLevelInfoService* LevelInfoService() const { return levelInfoService.Get(); }
    /// Sets the owner of the level record.
    void SetLevelInfoService(VexLevelInfoService* value) { levelInfoService = value; }
    /// The owner of the user record; null once it is gone.
    VexUserInfoService* UserInfoService() const { return userInfoService.Get(); }
    /// Sets the owner of the user record.
    void SetUserInfoService(VexUserInfoService* value) { userInfoService = value; }

    /// Takes the current record services.
    void Start() override;
    /// Saves the level record, then the user record, then marks the singleton as shutting down.
    void OnQuit() override;

private:
    engine::Ref<VexLevelInfoService> levelInfoService;
    engine::Ref<VexUserInfoService> userInfoService;
};
