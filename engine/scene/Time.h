#pragma once

namespace engine {

/// Game time as the frame loop keeps it. Every quantity comes from the one host clock the runner chose
/// (wall clock in a window, a fixed 1/60 s per frame in headless runs and tests).
class Time {
public:
    /// 0 throughout the first frame, then +1 at the start of every later frame.
    static int FrameCount();
    /// Scaled frame delta (the fixed step inside physics-step and contact hooks).
    static float DeltaTime();
    /// The host clock's frame delta, unaffected by the time scale.
    static float UnscaledDeltaTime();
    /// Sum of scaled deltas (the fixed-step time inside physics-step hooks).
    static float ScaledTime();
    /// Sum of unscaled deltas.
    static float UnscaledTime();
    /// The host clock's total since start-up.
    static float RealtimeSinceStartup();
    /// Scaled time since the last single scene load finished.
    static float TimeSinceLevelLoad();
    /// The fixed physics step (0.02 s by default).
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Time at the current fixed step.
    static float FixedTime();
    /// Multiplier of scaled time (1 by default; 0 pauses scaled time and physics).
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// Upper bound of a frame's scaled delta (1/3 s by default).
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// True while physics-step and contact hooks run.
    static bool InFixedStep();
};

}  // namespace engine
