#pragma once

#include <memory>
#include <string>

#include "game/foundation/KelGlobalSingletonBase.h"
#include "game/level/IVexUserInfoService.h"
#include "game/level/VexUserInfoEntity.h"

/// Owns the user record for the whole run: loads it at start, or makes one named DefaultUserName() and stores it.
///
/// A stored record that cannot be read is kept aside under "UserInfo.damaged" with a warning and replaced by a
/// fresh one.
class VexUserInfoService : public KelGlobalSingletonBase<VexUserInfoService>, public IVexUserInfoService {
    ENGINE_TYPE(VexUserInfoService, KelGlobalSingletonBase<VexUserInfoService>)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexUserInfoService() = default;

    /// The name a fresh record gets ("You").
    virtual const std::string& DefaultUserName() const { return defaultUserName; }
    /// The user record; null until Construct() has run.
    virtual VexUserInfoEntity* UserInfo() const { return userInfo.get(); }
    /// Loads the stored record, or makes one with the default name and stores it at once.
    virtual void Construct();
    /// Stores the record under UserInfo. Without a record (Construct() never ran) nothing is written.
    void Save() override;

protected:
    /// Replaces the name a fresh record gets.
    virtual void SetDefaultUserName(std::string value) { defaultUserName = std::move(value); }
    /// Replaces the record.
    virtual void SetUserInfo(std::unique_ptr<VexUserInfoEntity> value) { userInfo = std::move(value); }
    /// Loads or makes the record.
    void Start() override;

private:
    std::string defaultUserName = "You";
    std::unique_ptr<VexUserInfoEntity> userInfo;
};
