#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "game/foundation/KelJsonMember.h"

/// The user record: the player's display name, stored as {"UserName":"You"} under the preference key UserInfo.
class VexUserInfoEntity {
public:
    /// A record without a name.
    VexUserInfoEntity() = default;
    /// A record with the given name.
    explicit VexUserInfoEntity(std::string userName) : userName(std::move(userName)) {}

    /// The display name, or none.
    const std::optional<std::string>& UserName() const { return userName; }
    /// Sets or clears the display name.
    void SetUserName(std::optional<std::string> value) { userName = std::move(value); }

    /// The persisted members, in stored order.
    static auto KelJsonMembers() {
        return std::make_tuple(
            KelJsonMember("UserName", &VexUserInfoEntity::UserNameValue, &VexUserInfoEntity::SetUserName));
    }

private:
    // The JSON layer reads a property by value.
    std::optional<std::string> UserNameValue() const { return userName; }

    std::optional<std::string> userName;
};
