#pragma once

#include <functional>

namespace engine {

/// Runs the game without a window on the fixed 1/60 s host clock, as fast as the machine goes.
class HeadlessRunner {
public:
    struct Limits {
        /// Stop after this many frames (0: no limit).
        long long frames = 0;
        /// Stop after this much host-clock time in seconds (0: no limit).
        double seconds = 0;
    };

    /// Runs frames until a limit is reached, the game asks to quit, or `shouldStop` says so after a frame.
    /// Returns the number of frames run. Does not run the quit sequence.
    static long long Run(const Limits& limits, const std::function<bool()>& shouldStop = {});

    /// The host clock's step in headless runs.
    static constexpr double kFrameSeconds = 1.0 / 60.0;
};

}  // namespace engine
