#include "game/ads/KelAdUnitIds.h"

#include "game/foundation/KelCustomAssetLoader.h"

ENGINE_REGISTER(KelAdUnitIds, "game.ads") {
    Field("bannerAdUnitId", &KelAdUnitIds::bannerAdUnitId);
    Field("interstitialAdUnitId", &KelAdUnitIds::interstitialAdUnitId);
    Field("rewardedAdUnitId", &KelAdUnitIds::rewardedAdUnitId);
}

// Registered at start-up (not on first lookup) so that the asset check can load the identifier files too.
[[maybe_unused]] static const bool adUnitIdsLoaderRegistered = (KelCustomAssetLoader::Register<KelAdUnitIds>(), true);
