#pragma once

#include <string>

#include "engine/routine/Task.h"
#include "game/ads/KelAdUnitIds.h"
#include "game/ads/KelBannerAdShowResult.h"
#include "game/ads/KelInterstitialAdShowResult.h"
#include "game/ads/KelRewardedAdShowResult.h"
#include "game/foundation/IKelInitializable.h"

/// How the game would show ads: banner, interstitial and rewarded ads, each shown through a task that completes
/// with its result. Await the tasks on the main thread.
class IKelAdsManager : public virtual IKelInitializable {
public:
    /// Whether the running platform has an ad network.
    virtual bool IsSupportedPlatform() const = 0;
    /// Whether the test identifiers are to be used.
    virtual bool IsTestAdsEnabled() const = 0;
    /// The platform's ad-unit identifiers, or null.
    virtual KelAdUnitIds* AdUnitIds() = 0;
    /// Sets the ad-unit identifiers.
    virtual void SetAdUnitIds(KelAdUnitIds* value) = 0;
    /// The resource folder of the identifier assets, with a trailing slash.
    virtual const std::string& AdUnitIdsDirectory() const = 0;
    /// Sets the resource folder of the identifier assets.
    virtual void SetAdUnitIdsDirectory(std::string value) = 0;
    /// Hides the banner.
    virtual void HideBannerAd() = 0;
    /// Shows a banner.
    virtual engine::Task<KelBannerAdShowResult> ShowBannerAdAsync() = 0;
    /// Shows an interstitial ad.
    virtual engine::Task<KelInterstitialAdShowResult> ShowInterstitialAdAsync() = 0;
    /// Shows a rewarded ad.
    virtual engine::Task<KelRewardedAdShowResult> ShowRewardedAdAsync() = 0;
};
