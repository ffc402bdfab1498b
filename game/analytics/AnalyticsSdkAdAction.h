#pragma once

/// The analytics-service SDK's ad actions, numbered as the service numbers them.
enum class AnalyticsSdkAdAction : int {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6,
};
