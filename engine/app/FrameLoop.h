#pragma once

namespace engine {

/// The one table of the phases of a frame. Every runner (window, headless, tests) advances the game only
/// through RunFrame, so the order below holds everywhere:
///
///  1. time update; 2. scene loads requested earlier; 3. input sampling, then pending starts;
///  4. fixed steps, each: pending starts, physics-step hooks, simulation with trigger and contact hooks,
///     routines waiting for the step, destroy flush;
///  5. pending starts; 6. frame hooks, then tweens and the reactive layer's checks;
///  7. web transfers polled, then routines and scaled timers; 8. destroy flush; 9. navigation, then animation;
///  10. pending starts; 11. late hooks, then late tweens; 12. destroy flush; 13. render;
///  14. end-of-frame work (end-of-frame routine waits, preference writes), then a last pending-start flush.
class FrameLoop {
public:
    /// Runs one whole frame; `realDelta` is the host clock's seconds since the previous frame.
    static void RunFrame(double realDelta);
    /// Runs `frames` frames of `delta` seconds each (headless runs and tests use 1/60 s).
    static void RunFrames(int frames, double delta = 1.0 / 60.0);
    /// Loads the build list's first scene at once (and any load its creation hooks ask for), before frame 0.
    static bool LoadFirstScene();
};

}  // namespace engine
