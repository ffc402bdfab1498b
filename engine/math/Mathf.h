#pragma once

#include <cmath>
#include <limits>

namespace engine {

/// Scalar helpers and constants in 32-bit float, with the rounding and range rules the game relies on.
class Mathf {
public:
    /// Holds only static members.
    Mathf() = delete;

    /// Pi as a float.
    static constexpr float PI = 3.14159265358979f;
    /// Multiply degrees by this to get radians.
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    /// Multiply radians by this to get degrees.
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    /// Positive infinity.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    /// Negative infinity.
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    /// The smallest positive normal float; used as "practically zero" by the vector and rotation maths.
    static constexpr float Epsilon = 1.17549435e-38f;

    /// `value` limited to [lo, hi]; lo is tested first, and the bounds are never swapped.
    static constexpr float Clamp(float value, float lo, float hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    }
    /// `value` limited to [lo, hi]; lo is tested first, and the bounds are never swapped.
    static constexpr int Clamp(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }
    /// `value` limited to [0, 1].
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    /// a + (b − a)·t with t limited to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// a + (b − a)·t for any t.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where `value` lies between a and b as a fraction in [0, 1]; 0 when a equals b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    /// +1 for zero and positive values, −1 otherwise (NaN included).
    static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
    /// Absolute value.
    static float Abs(float value) { return std::fabs(value); }
    /// The smaller of two values.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    /// The larger of two values.
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    /// The smaller of two ints.
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    /// The larger of two ints.
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    /// Square root.
    static float Sqrt(float value) { return std::sqrt(value); }
    /// `value` raised to `power`.
    static float Pow(float value, float power) { return std::pow(value, power); }
    /// Sine of an angle in radians.
    static float Sin(float radians) { return std::sin(radians); }
    /// Cosine of an angle in radians.
    static float Cos(float radians) { return std::cos(radians); }
    /// Tangent of an angle in radians.
    static float Tan(float radians) { return std::tan(radians); }
    /// Arc sine in radians.
    static float Asin(float value) { return std::asin(value); }
    /// Arc cosine in radians.
    static float Acos(float value) { return std::acos(value); }
    /// Arc tangent in radians.
    static float Atan(float value) { return std::atan(value); }
    /// Angle in radians of the point (x, y), from the y and x arguments.
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    /// Nearest whole number, halves going to the even neighbour (0.5 → 0, 1.5 → 2, −0.5 → −0); this relies on the
    /// default floating-point rounding mode, which nothing in the game changes.
    static float Round(float value) { return std::nearbyint(value); }
    /// Round() as an int; NaN gives 0 and out-of-range values saturate.
    static int RoundToInt(float value) { return ToIntSaturated(Round(value)); }
    /// Largest whole number not above `value`.
    static float Floor(float value) { return std::floor(value); }
    /// Smallest whole number not below `value`.
    static float Ceil(float value) { return std::ceil(value); }
    /// Floor() as an int; NaN gives 0 and out-of-range values saturate.
    static int FloorToInt(float value) { return ToIntSaturated(Floor(value)); }
    /// Ceil() as an int; NaN gives 0 and out-of-range values saturate.
    static int CeilToInt(float value) { return ToIntSaturated(Ceil(value)); }

    /// `t` wrapped into [0, length]; a length of 0 gives 0 instead of NaN.
    static float Repeat(float t, float length) {
        if (length == 0.0f) {
            return 0.0f;
        }
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    /// `t` bounced back and forth between 0 and `length`.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    /// Shortest signed difference from `current` to `target` in degrees, in (−180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) {
            delta -= 360.0f;
        }
        return delta;
    }
    /// Lerp between two angles in degrees along the shorter way round; t limited to [0, 1].
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    /// `current` moved towards `target` by at most `maxDelta` (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) {
            return target;
        }
        return current + Sign(target - current) * maxDelta;
    }
    /// MoveTowards() for angles in degrees, going the shorter way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    /// Hermite ease between a and b: t limited to [0, 1], then −2t³ + 3t².
    static constexpr float SmoothStep(float a, float b, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return b * t + a * (1.0f - t);
    }

    /// True when a and b differ by less than a millionth of the larger magnitude (or by practically nothing).
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    /// One critically damped step from `current` towards `target`, carrying `currentVelocity` between calls.
    /// `maxSpeed` limits the speed (pass Infinity for none) and `deltaTime` is the step in seconds. The result
    /// never passes the target. With a `deltaTime` of 0, `current` is returned and the velocity is kept.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    /// SmoothDamp() for angles in degrees, heading for the nearest equivalent of `target`.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime);

private:
    static int ToIntSaturated(float whole);
};

}  // namespace engine
