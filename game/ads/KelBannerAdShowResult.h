#pragma once

#include "game/ads/KelAdShowResult.h"

/// What showing a banner came to; nothing beyond the common result.
class KelBannerAdShowResult : public KelAdShowResult {
public:
    /// A result with every flag false and no exception.
    KelBannerAdShowResult() = default;
};
