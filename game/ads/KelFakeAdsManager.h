#pragma once

#include <string>

#include "game/ads/KelAdsManagerBase.h"

/// The stand-by ads manager of platforms without ads: answers every request at once with a successful result and
/// shows nothing. Awaiting any of its tasks resumes the caller at once.
class KelFakeAdsManager : public KelAdsManagerBase<KelFakeAdsManager> {
    ENGINE_TYPE(KelFakeAdsManager, KelAdsManagerBase<KelFakeAdsManager>)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelFakeAdsManager() = default;

    /// Counts as initialised; nothing else.
    void Initialize() override;
    /// Nothing.
    void HideBannerAd() override {}
    /// An already completed task: loaded and completed, not failed, no exception.
    engine::Task<KelBannerAdShowResult> ShowBannerAdAsync() override;
    /// An already completed task: loaded and completed, not failed, not opened, no exception.
    engine::Task<KelInterstitialAdShowResult> ShowInterstitialAdAsync() override;
    /// An already completed task with the same values as the interstitial result.
    engine::Task<KelRewardedAdShowResult> ShowRewardedAdAsync() override;
};

template <class T>
void KelAdsManagerBase<T>::Initialize() {
    if (IsSupportedPlatform())
        return;
    SetFakeAdsManager(KelFakeAdsManager::Instance());
    this->SetIsInitialized(true);
    engine::Log::Warning(
        std::string(RunningPlatformName()) + " is unsupported platform for 'Quillmark Ads'. Using fake one.", this);
}
