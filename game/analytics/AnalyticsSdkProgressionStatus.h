#pragma once

/// The analytics-service SDK's progression statuses, numbered as the service numbers them.
enum class AnalyticsSdkProgressionStatus : int {
    Undefined = 0,
    Start = 1,
    Complete = 2,
    Fail = 3,
};
