/*
 * Answers ad requests without any ad network: the three show methods return tasks that already
 * hold a successful result, built by one shared template. Where the result type has an opened
 * flag, the method then sets it to false.
 */
#include "game/ads/KelFakeAdsManager.h"

ENGINE_REGISTER(KelFakeAdsManager, "game.ads") {
    // The field is declared in the base template, so its member pointer needs the cast to count as
    // one of this class.
    Field("adUnitIds", static_cast<engine::Ref<KelAdUnitIds> KelFakeAdsManager::*>(&KelFakeAdsManager::adUnitIds));
}

namespace {

template <class R>
R Shown() {
    R result;
    result.SetException(nullptr);
    result.SetIsLoaded(true);
    result.SetIsCompleted(true);
    result.SetIsFailed(false);
    return result;
}

}  // namespace

void KelFakeAdsManager::Initialize() {
    // The inherited version returns early while IsSupportedPlatform() is true and would leave this
    // flag unset.
    SetIsInitialized(true);
}

engine::Task<KelBannerAdShowResult> KelFakeAdsManager::ShowBannerAdAsync() {
    return engine::Task<KelBannerAdShowResult>::FromResult(Shown<KelBannerAdShowResult>());
}

engine::Task<KelInterstitialAdShowResult> KelFakeAdsManager::ShowInterstitialAdAsync() {
    KelInterstitialAdShowResult result = Shown<KelInterstitialAdShowResult>();
    result.SetIsOpened(false);
    return engine::Task<KelInterstitialAdShowResult>::FromResult(result);
}

engine::Task<KelRewardedAdShowResult> KelFakeAdsManager::ShowRewardedAdAsync() {
    KelRewardedAdShowResult result = Shown<KelRewardedAdShowResult>();
    result.SetIsOpened(false);
    return engine::Task<KelRewardedAdShowResult>::FromResult(result);
}
