#pragma once

/// What happened to an ad, in the analytics contract's terms.
enum class KelAdAction : int {
    Undefined = 0,
    Loaded = 1,
    Show = 2,
    Error = 3,
};
