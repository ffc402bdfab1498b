/*
 * Compares engine::Easing::Evaluate with a table of worked values at five points of each listed
 * curve, then checks exact end values, the elastic parameters and durations of zero or less.
 * Evaluate takes the ease, the elapsed time and the duration and returns the eased fraction, so
 * these tests need no scene and step no frames.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Easing.h"

namespace {

struct EaseCase {
    engine::Ease ease;
    // Printed when a check fails, since all rows share one assertion.
    const char* name;
    // Fractions may leave the range 0 to 1. InBack at 0.25 is 0.25² * (2.70158 * 0.25 - 1.70158) =
    // -0.0641, a pull back before the start.
    std::array<float, 5> expected;  // at p = 0, 0.25, 0.5, 0.75, 1
};

using engine::Ease;

// Worked out from the formulas with the overshoot 1.70158 and the elastic period 0.3 (0.45 for in-out).
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InSine, "InSine", {0.0f, 0.07612047f, 0.2928932f, 0.6173166f, 1.0f}},
    {Ease::OutSine, "OutSine", {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
    {Ease::InOutSine, "InOutSine", {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}},
    {Ease::InQuad, "InQuad", {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutQuad, "OutQuad", {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutQuad, "InOutQuad", {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Ease::InCubic, "InCubic", {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {Ease::OutCubic, "OutCubic", {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {Ease::InOutCubic, "InOutCubic", {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {Ease::InQuart, "InQuart", {0.0f, 0.00390625f, 0.0625f, 0.31640625f, 1.0f}},
    {Ease::OutQuart, "OutQuart", {0.0f, 0.68359375f, 0.9375f, 0.99609375f, 1.0f}},
    {Ease::InOutQuart, "InOutQuart", {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {Ease::InQuint, "InQuint", {0.0f, 0.0009765625f, 0.03125f, 0.2373047f, 1.0f}},
    {Ease::OutQuint, "OutQuint", {0.0f, 0.7626953f, 0.96875f, 0.9990234f, 1.0f}},
    {Ease::InOutQuint, "InOutQuint", {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InExpo, "InExpo", {0.0f, 0.005524272f, 0.03125f, 0.1767767f, 1.0f}},
    {Ease::OutExpo, "OutExpo", {0.0f, 0.8232233f, 0.96875f, 0.9944757f, 1.0f}},
    {Ease::InOutExpo, "InOutExpo", {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InCirc, "InCirc", {0.0f, 0.03175416f, 0.1339746f, 0.3385622f, 1.0f}},
    {Ease::OutCirc, "OutCirc", {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
    {Ease::InOutCirc, "InOutCirc", {0.0f, 0.0669873f, 0.5f, 0.9330127f, 1.0f}},
    {Ease::InElastic, "InElastic", {0.0f, -0.005524272f, -0.05288374f, -0.1223789f, 1.0f}},
    {Ease::OutElastic, "OutElastic", {0.0f, 0.7008444f, 0.9783663f, 1.005524f, 1.0f}},
    {Ease::InOutElastic, "InOutElastic", {0.0f, 0.02579667f, 0.5f, 1.001858f, 1.0f}},
    {Ease::InBack, "InBack", {0.0f, -0.06413656f, -0.0876975f, 0.1825903f, 1.0f}},
    {Ease::OutBack, "OutBack", {0.0f, 0.8174097f, 1.087697f, 1.064137f, 1.0f}},
    {Ease::InOutBack, "InOutBack", {0.0f, -0.09968184f, 0.5f, 1.099682f, 1.0f}},
    {Ease::InBounce, "InBounce", {0.0f, 0.02734375f, 0.234375f, 0.52734375f, 1.0f}},
    {Ease::OutBounce, "OutBounce", {0.0f, 0.47265625f, 0.765625f, 0.97265625f, 1.0f}},
    {Ease::InOutBounce, "InOutBounce", {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
};

}  // namespace

// For InQuad at p = 0.25 the call passes 0.5 s of 2 s, and (0.5 / 2)² gives the 0.0625 of the
// table; squaring the raw time would give 0.25.
TEST(Easing, EveryEaseGivesTheExpectedFractionAtTheQuarterPoints) {
    constexpr float kPoints[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseCase& c : kCases) {
        for (int i = 0; i < 5; ++i) {
            // A 2-second duration checks that the curves use elapsed / duration, not the raw time.
            float f = engine::Easing::Evaluate(c.ease, kPoints[i] * 2.0f, 2.0f);
            EXPECT_NEAR(f, c.expected[i], 2e-6f) << c.name << " at p = " << kPoints[i];
        }
    }
}

// The bare formulas miss their ends: InExpo at 0 would be 2^-10, about 0.00098, and OutExpo at 1
// would be 0.99902. A tween that ended on such a value would stop just short of its target, so the
// comparison is exact rather than within a tolerance.
TEST(Easing, TheElasticAndExpoEasesHitTheirEndsExactly) {
    for (Ease ease :
         {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        EXPECT_EQ(engine::Easing::Evaluate(ease, 0.0f, 0.7f), 0.0f);
        EXPECT_EQ(engine::Easing::Evaluate(ease, 0.7f, 0.7f), 1.0f);
    }
}

// The usual shift uses asin(1 / amplitude), which has no real value for an amplitude of 0.5, hence
// the rise to 1. The table has 0.9783663 for OutElastic at the same p, so 0.96875 shows that the
// arguments change the curve.
TEST(Easing, AnElasticAmplitudeBelowOneAndAGivenPeriodAreHonoured) {
    // With a < 1 the amplitude becomes 1 and the shift a quarter period: at p = 0.5, period 0.5:
    // 2^-5 * sin((0.5 - 0.125) * 2π / 0.5) + 1 = 1 - 0.03125.
    EXPECT_NEAR(engine::Easing::Evaluate(Ease::OutElastic, 0.5f, 1.0f, 0.5f, 0.5f), 0.96875f, 1e-6f);
}

// Dividing would give 0 / 0 in the first case and -1 in the second. Both must return the end value
// instead, even when no time has elapsed.
TEST(Easing, ANonPositiveDurationCountsAsFinished) {
    EXPECT_EQ(engine::Easing::Evaluate(Ease::OutQuad, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(engine::Easing::Evaluate(Ease::InBack, 1.0f, -1.0f), 1.0f);
}
