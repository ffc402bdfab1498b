#include "game/level/PlayerProfileSettings.h"

#include "game/foundation/KelCustomAssetLoader.h"

ENGINE_REGISTER(PlayerProfileSettings, "game.level") {
    PlayerProfileSettings::SetInstanceLookupPath(PlayerProfileSettings::kLookupPath);
    Field("useWebService", &PlayerProfileSettings::useWebService);
    Field("url", &PlayerProfileSettings::url);
}

// At start-up rather than at the first use, so that the asset check can read the file too.
[[maybe_unused]] static const bool profileSettingsLoaderRegistered =
    (KelCustomAssetLoader::Register<PlayerProfileSettings>(), true);

namespace {

struct RunPolicy {
    // Off until a run says otherwise: tests and tools open no connection.
    bool assetAllowed = false;
    std::string runUrl;
};

RunPolicy& Policy() {
    static RunPolicy policy;
    return policy;
}

}  // namespace

void PlayerProfileSettings::SetRunPolicy(bool assetAllowed, std::string runUrl) {
    Policy() = RunPolicy{assetAllowed, std::move(runUrl)};
}

std::string PlayerProfileSettings::WebServiceUrl() {
    const RunPolicy& policy = Policy();
    if (!policy.runUrl.empty())
        return policy.runUrl;
    if (!policy.assetAllowed)
        return "";
    const PlayerProfileSettings* settings = Instance();
    if (settings == nullptr || !settings->useWebService)
        return "";
    return settings->url;
}
