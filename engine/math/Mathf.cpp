#include "engine/math/Mathf.h"

#include <climits>

namespace engine {

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The classic step divides by deltaTime in its overshoot guard; a paused frame must not turn the velocity
    // into NaN, so it simply leaves everything as it was.
    if (deltaTime == 0.0f) {
        return current;
    }
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * k;
    float output = target + (change + temp) * k;
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int Mathf::ToIntSaturated(float whole) {
    // Converting NaN or an out-of-range float to int is undefined behaviour; give a defined answer instead.
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole >= 2147483648.0f) {
        return INT_MAX;
    }
    if (whole < -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(whole);
}

}  // namespace engine
