#pragma once

/// The platforms an ad network may serve; declared for adapters, no operation uses it.
enum class KelAdPlatform : int {
    Unsupported = 0,
    Android = 1,
    iOS = 2,
};
