#pragma once

/// Why no ad came, in the analytics contract's terms.
enum class KelAdError : int {
    Undefined = 0,
    Unknown = 1,
    Offline = 2,
    NoFill = 3,
    InternalError = 4,
    InvalidRequest = 5,
    UnableToPrecache = 6,
};
