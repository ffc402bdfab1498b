#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

/// The ad-unit identifiers of one platform: a settings asset under Monetization/Ads/AdUnitIds/, loaded by path.
///
/// The file names its type and may set each identifier (a value of the wrong type rejects the whole asset):
///
///     { "type": "KelAdUnitIds", "kind": "KelAdUnitIds", "bannerAdUnitId": "...", ... }
///
/// ("kind" lets the asset check find and load it). Identifiers left out keep the ad network's published test
/// units, so a build without its own identifiers never shows live ads.
class KelAdUnitIds : public engine::Object {
    ENGINE_ROOT_TYPE(KelAdUnitIds)
public:
    /// Identifiers set to the ad network's published test units.
    KelAdUnitIds() = default;

    /// The banner ad unit.
    const std::string& BannerAdUnitId() const { return bannerAdUnitId; }
    /// The interstitial ad unit.
    const std::string& InterstitialAdUnitId() const { return interstitialAdUnitId; }
    /// The rewarded ad unit.
    const std::string& RewardedAdUnitId() const { return rewardedAdUnitId; }

private:
    std::string bannerAdUnitId = "ca-app-pub-3940256099942544/6300978111";
    std::string interstitialAdUnitId = "ca-app-pub-3940256099942544/1033173712";
    std::string rewardedAdUnitId = "ca-app-pub-3940256099942544/5224354917";
};
