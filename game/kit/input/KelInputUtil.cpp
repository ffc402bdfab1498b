/*
 * Computes a steering value per axis from the first touch, without keeping any state between
 * calls. Each public method returns 0 early when there is nothing to steer with, then converts the
 * touch and clamps the result. Both conversions share the same step time, so the two axes differ
 * only in the sign they take.
 */
#include "game/kit/input/KelInputUtil.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"

float KelInputUtil::GetCrossPlatformHorizontalAxis(float steeringSpeedForMobile) {
    if (engine::Input::TouchCount() == 0)
        return 0.0f;
    const engine::Touch touch = engine::Input::GetTouch(0);
    // A zero part has to stop here, because the conversion would give it a positive sign and a
    // purely vertical move would steer sideways.
    if (touch.deltaPosition.x == 0.0f || touch.deltaPosition.Magnitude() == 0.0f)
        return 0.0f;
    return ClampAxis(ConvertTouchToAxisX(touch, steeringSpeedForMobile));
}

float KelInputUtil::GetCrossPlatformVerticalAxis(float steeringSpeedForMobile) {
    if (engine::Input::TouchCount() == 0)
        return 0.0f;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.deltaPosition.y == 0.0f || touch.deltaPosition.Magnitude() == 0.0f)
        return 0.0f;
    return ClampAxis(ConvertTouchToAxisY(touch, steeringSpeedForMobile));
}

float KelInputUtil::ConvertTouchToAxisX(const engine::Touch& touch, float steeringSpeedForMobile) {
    const float sign = touch.deltaPosition.x < 0.0f ? -1.0f : 1.0f;
    // The full length counts on both axes: a move of (-6, 8) is 10 long, so with a step of 0.02
    // and speed 3 this gives -0.6 and the vertical axis 0.6.
    return touch.deltaPosition.Magnitude() * StepSeconds(touch) * sign * steeringSpeedForMobile;
}

float KelInputUtil::ConvertTouchToAxisY(const engine::Touch& touch, float steeringSpeedForMobile) {
    const float sign = touch.deltaPosition.y < 0.0f ? -1.0f : 1.0f;
    return touch.deltaPosition.Magnitude() * StepSeconds(touch) * sign * steeringSpeedForMobile;
}

float KelInputUtil::StepSeconds(const engine::Touch& touch) {
    // The touch's own time since its last change spans the whole rest before a move; the frame's step is
    // what the movement took. It is capped like the frame delta, and never exceeds the touch's time.
    float seconds = engine::Mathf::Min(engine::Time::UnscaledDeltaTime(), engine::Time::MaximumDeltaTime());
    // A touch time of 0 is left out, as taking the minimum with it would wipe out the movement.
    if (touch.deltaTime > 0.0f)
        seconds = engine::Mathf::Min(seconds, touch.deltaTime);
    return seconds;
}

float KelInputUtil::ClampAxis(float value) {
    // NaN fails every ordered comparison, so it is caught before the clamp.
    if (std::isnan(value))
        return 0.0f;
    return engine::Mathf::Clamp(value, -1.0f, 1.0f);
}
