#pragma once

#include <string>

#include "engine/reflect/Reflect.h"
#include "game/foundation/KelResourcesCustomAssetSingletonBase.h"

/// Where the start screen's profile line takes its avatar from: the shipped local pictures, or a random-user
/// web service when the settings asset under Resources/Settings turns it on and names its address.
///
///     { "kind": "PlayerProfileSettings", "useWebService": true, "url": "https://randomuser.me/api/" }
///
/// The asset alone never opens a connection in headless or bot runs: the run decides (SetRunPolicy) whether
/// the web service may be used at all; only an address given for the run itself (the --random-user-url option)
/// turns it on there.
class PlayerProfileSettings : public KelResourcesCustomAssetSingletonBase<PlayerProfileSettings> {
    ENGINE_TYPE(PlayerProfileSettings, KelResourcesCustomAssetSingletonBase<PlayerProfileSettings>)
public:
    /// The resource folder searched for the settings asset.
    static constexpr const char* kLookupPath = "Settings";
    /// Whether the web service is asked for the avatar (off by default).
    bool useWebService = false;
    /// The web service's address.
    std::string url = "https://randomuser.me/api/";

    /// Whether this run may use the web service from the asset (`assetAllowed`: windowed runs without the
    /// bot), and an address given for this run that turns it on regardless ("" for none).
    static void SetRunPolicy(bool assetAllowed, std::string runUrl);
    /// The address to ask for the avatar in this run, or "" when the local pictures are used.
    static std::string WebServiceUrl();
};
