#pragma once

/// The analytics-service SDK's ad types, numbered as the service numbers them.
enum class AnalyticsSdkAdType : int {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
};
