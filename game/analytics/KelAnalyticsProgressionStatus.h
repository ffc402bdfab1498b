#pragma once

/// The status of a progression report of the analytics contract.
enum class KelAnalyticsProgressionStatus : int {
    Undefined = 0,
    Start = 1,
    Success = 2,
    Fail = 3,
};
