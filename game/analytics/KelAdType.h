#pragma once

/// The kind of an ad, in the analytics contract's terms.
enum class KelAdType : int {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Interstitial = 3,
    Banner = 4,
};
