#pragma once

/// The analytics-service SDK's reasons for a missing ad, numbered as the service numbers them.
enum class AnalyticsSdkAdError : int {
    Undefined = 0,
    Unknown = 1,
    Offline = 2,
    NoFill = 3,
    InternalError = 4,
    InvalidRequest = 5,
    UnableToPrecache = 6,
};
