/*
 * Pins down the scalar float helpers where a plain implementation would most easily differ: ties,
 * signed zero, values beyond the int range, NaN, reversed or equal bounds, and angles across a
 * full turn. The helpers are static calls and the tests are independent of one another. Results
 * expected to be exact use EXPECT_EQ, while most wrapping and angle results use EXPECT_FLOAT_EQ,
 * which allows a few units of rounding error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace {

using engine::Mathf;

// NaN compares unequal even to itself, so it serves here as an input and is never an expected
// result.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(MathfRounding, HalvesRoundToTheEvenNeighbour) {
    struct Case {
        float value;
        float rounded;
    };
    // Ties go to the even side in both directions: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2 again.
    // The float just below 2.5 is no tie and also gives 2.
    const Case cases[] = {
        {0.5f, 0.0f},   {1.5f, 2.0f},  {2.5f, 2.0f},  {3.5f, 4.0f},       {-0.5f, -0.0f}, {-1.5f, -2.0f},
        {-2.5f, -2.0f}, {0.49f, 0.0f}, {0.51f, 1.0f}, {2.4999998f, 2.0f}, {-3.7f, -4.0f}, {1e9f, 1e9f},
    };
    for (const Case& c : cases) {
        float rounded = Mathf::Round(c.value);
        EXPECT_EQ(rounded, c.rounded) << c.value;
        // Negative zero equals zero under EXPECT_EQ, so the sign bit is compared separately; -0.5
        // must round to -0.
        EXPECT_EQ(std::signbit(rounded), std::signbit(c.rounded)) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
    }
}

TEST(MathfRounding, FloorAndCeilToIntTruncateTheWholeNumberAndSaturateOutOfRange) {
    struct Case {
        float value;
        int floor;
        int ceil;
    };
    // Negative values show the direction: -1.2 has floor -2 and ceiling -1. Converting a float
    // outside the int range is undefined in C++, so 1e10 has to be caught and pinned to INT_MAX,
    // and NaN to 0.
    const Case cases[] = {
        {1.2f, 1, 2},
        {-1.2f, -2, -1},
        {3.0f, 3, 3},
        {-0.0f, 0, 0},
        {-0.5f, -1, 0},
        {1e10f, INT_MAX, INT_MAX},
        {-1e10f, INT_MIN, INT_MIN},
        {kNaN, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
    EXPECT_EQ(Mathf::RoundToInt(kNaN), 0);
    // -3e9 lies below INT_MIN, about -2.1e9, so rounding follows the same limits as floor and
    // ceiling.
    EXPECT_EQ(Mathf::RoundToInt(-3e9f), INT_MIN);
}

TEST(MathfSign, ZeroCountsAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero gives 1 as well, so the value decides and not the sign bit.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(1e-30f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Sign(-5.0f), -1.0f);
}

TEST(MathfClamp, TheLowerBoundIsTestedFirstAndBoundsAreNeverSwapped) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 10.0f), 5.0f);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 10.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(11.0f, 0.0f, 10.0f), 10.0f);
    // lo > hi: anything below lo becomes lo, anything else above hi becomes hi.
    EXPECT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
    // 12 is not below the lower bound 10, so the second test applies: it is above 0 and becomes 0.
    EXPECT_EQ(Mathf::Clamp(12.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-7, 1, 3), 1);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(MathfLerp, LerpClampsInverseLerpClampsAndEqualEndsGiveZero) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // Without the clamp the fraction runs past the end: 2 + 2 * 2 = 6.
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 5.0f), 1.0f);
    // Reversed ends are allowed: (5 - 4) / (2 - 4) is -0.5, which clamps to 0.
    EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    // Equal ends would divide by zero; the result is 0 even for a value far above them, not 1.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 100.0f), 0.0f);
}

TEST(MathfWrapping, RepeatPingPongAndDeltaAngleStayInTheirRanges) {
    struct Case {
        float t;
        float repeat3;
        float pingPong3;
    };
    // Negative input wraps upwards, so -1 repeats to 2, where a C remainder would give -1.
    // PingPong has a period of twice the length: 4 is one past the turn at 3 and comes back to 2,
    // and -1 mirrors to 1.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f},  {3.0f, 0.0f, 3.0f},  {4.0f, 1.0f, 2.0f},
        {6.0f, 0.0f, 0.0f}, {-1.0f, 2.0f, 1.0f}, {-4.0f, 2.0f, 2.0f}, {7.5f, 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, 3.0f), c.repeat3) << c.t;
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, 3.0f), c.pingPong3) << c.t;
    }
    // A sweep over many turns in both directions never leaves the ranges.
    for (float t = -1000.0f; t <= 1000.0f; t += 0.37f) {
        float r = Mathf::Repeat(t, 3.0f);
        EXPECT_GE(r, 0.0f);
        // The length itself is tolerated as a result here, while the table expects exactly 3 to
        // wrap to 0.
        EXPECT_LE(r, 3.0f);
        float p = Mathf::PingPong(t, 3.0f);
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 3.0f);
        float d = Mathf::DeltaAngle(0.0f, t);
        // The range is open at -180 and closed at 180, so a half turn has a single answer.
        EXPECT_GT(d, -180.0f) << t;
        EXPECT_LE(d, 180.0f) << t;
    }
}

TEST(MathfWrapping, AZeroLengthGivesZeroInsteadOfNaN) {
    // Wrapping divides by the length, so zero needs its own answer.
    EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::PingPong(5.0f, 0.0f), 0.0f);
}

TEST(MathfAngles, DeltaAngleTakesTheShortWayWithPlusOneEightyForAHalfTurn) {
    struct Case {
        float current;
        float target;
        float delta;
    };
    // 0 to 270 is shorter backwards, hence -90. A half turn gives 180 from either side, and whole
    // turns drop out: 720 to 30 is 30.
    const Case cases[] = {
        {0.0f, 90.0f, 90.0f},   {0.0f, 270.0f, -90.0f}, {350.0f, 10.0f, 20.0f},  {10.0f, 350.0f, -20.0f},
        {0.0f, 180.0f, 180.0f}, {180.0f, 0.0f, 180.0f}, {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f},
        {720.0f, 30.0f, 30.0f}, {-45.0f, 45.0f, 90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " → " << c.target;
    }
    // The result is not wrapped back: the short way is 20, half of it is 10, and 350 + 10 stays
    // 360.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f);
}

TEST(MathfMoveTowards, StepsAtMostTheMaximumAndArrivesExactly) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 10.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 50.0f), 10.0f);
    // A negative step moves away from the target, and nothing stops it.
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -2.0f), -2.0f);
    EXPECT_EQ(Mathf::MoveTowards(5.0f, 5.0f, 0.0f), 5.0f);
    // Angles go the short way round and arrive at the target as given.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
    // The target is 20 away, within the step of 30, so the result is the given 10 and not the
    // equivalent 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfSmoothStep, EasesInAndOutBetweenTheEndsWithTheFractionClamped) {
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 0.0f), 2.0f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 1.0f), 4.0f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 0.5f), 3.0f);
    // The curve is t * t * (3 - 2 * t): 0.0625 * 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, -3.0f), 2.0f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 3.0f), 4.0f);
}

TEST(MathfApproximately, ToleranceIsAMillionthOfTheLargerMagnitudeOrEightSmallestNormals) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0f + 2e-6f));
    // The tolerance grows with the values: near 1000 it is about 0.001, so a gap of 0.0005 passes
    // and 0.002 does not.
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0005f));
    EXPECT_FALSE(Mathf::Approximately(1000.0f, 1000.002f));
    // Near zero the relative part vanishes and the floor of about 9.4e-38 takes over, which lies
    // between 5e-38 and 1e-37.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 5e-38f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-37f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, kNaN));
}

TEST(MathfConstants, ValuesAreTheFloatOnes) {
    EXPECT_EQ(Mathf::PI, 3.14159265358979f);
    EXPECT_EQ(Mathf::Deg2Rad, Mathf::PI * 2.0f / 360.0f);
    EXPECT_EQ(Mathf::Rad2Deg, 1.0f / Mathf::Deg2Rad);
    // This is the smallest normal float, not the gap above 1 that the standard library calls
    // epsilon.
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::min());
    EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0.0f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
}

}  // namespace
