/*
 * Loads the user record at start and makes sure there is one afterwards, storing a default record
 * when none could be read.
 */
#include "game/level/VexUserInfoService.h"

#include "engine/core/Log.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/VexHostPrefKeys.h"
#include "game/level/VexStoredRecords.h"

ENGINE_REGISTER(VexUserInfoService, "game.level") {}

void VexUserInfoService::Start() {
    Construct();
}

void VexUserInfoService::Construct() {
    SetUserInfo(VexStoredRecords::Read<VexUserInfoEntity>(VexHostPrefKeys::UserInfo, "user record", this));
    if (UserInfo() != nullptr)
        return;
    auto fresh = std::make_unique<VexUserInfoEntity>();
    fresh->SetUserName(DefaultUserName());
    SetUserInfo(std::move(fresh));
    // Stored at once, which also replaces an unreadable entry; Read() has already copied that one
    // aside.
    Save();
}

void VexUserInfoService::Save() {
    // Writing without a loaded record could destroy a stored name.
    if (UserInfo() == nullptr) {
        engine::Log::Warning("The user record was never loaded; the stored one is left as it is.", this);
        return;
    }
    KelEnumExt::SetObject(VexHostPrefKeys::UserInfo, *UserInfo());
}
