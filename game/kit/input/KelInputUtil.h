#pragma once

#include "engine/input/Touch.h"

/// Turns the first touch's movement in the current frame into a steering axis value in -1..1.
///
/// The value is the length of the whole movement of the frame times the frame's time step times the given
/// speed, with the sign of the axis's own part: a 10-pixel move at 60 frames per second with speed 3 gives
/// 0.5. The frame's time step is used rather than the touch's time since its last change, so a finger that
/// rested and then moves one pixel gives a small value, not a full one.
class KelInputUtil {
public:
    KelInputUtil() = delete;

    /// The horizontal axis from the first touch (0 without a touch or without horizontal movement).
    static float GetCrossPlatformHorizontalAxis(float steeringSpeedForMobile);
    /// The vertical axis from the first touch (0 without a touch or without vertical movement).
    static float GetCrossPlatformVerticalAxis(float steeringSpeedForMobile);

private:
    static float ConvertTouchToAxisX(const engine::Touch& touch, float steeringSpeedForMobile);
    static float ConvertTouchToAxisY(const engine::Touch& touch, float steeringSpeedForMobile);
    static float StepSeconds(const engine::Touch& touch);
    static float ClampAxis(float value);
};
