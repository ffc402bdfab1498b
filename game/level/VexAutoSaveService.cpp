/*
 * Takes references to the two record services at start and has them save on quit.
 */
#include "game/level/VexAutoSaveService.h"

ENGINE_REGISTER(VexAutoSaveService, "game.level") {}

void VexAutoSaveService::Construct(VexLevelInfoService* levelInfoService, VexUserInfoService* userInfoService) {
    SetLevelInfoService(levelInfoService);
    SetUserInfoService(userInfoService);
}

void VexAutoSaveService::Start() {
    Construct(VexLevelInfoService::Instance(), VexUserInfoService::Instance());
}

void VexAutoSaveService::OnQuit() {
    // Each service is checked on its own, so one that is gone does not stop the other's save.
    if (VexLevelInfoService* levelInfo = LevelInfoService())
        levelInfo->Save();
    if (VexUserInfoService* userInfo = UserInfoService())
        userInfo->Save();
    KelGlobalSingletonBase::OnQuit();
}
