#pragma once

#include "game/ads/KelAdShowResult.h"

/// What showing a rewarded ad came to.
class KelRewardedAdShowResult : public KelAdShowResult {
public:
    /// A result with every flag false and no exception.
    KelRewardedAdShowResult() = default;

    /// Whether the ad was opened.
    bool IsOpened() const { return isOpened; }
    /// Sets whether the ad was opened.
    void SetIsOpened(bool value) { isOpened = value; }

private:
    bool isOpened = false;
};
