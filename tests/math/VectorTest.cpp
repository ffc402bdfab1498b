/*
 * Pins down the arithmetic, tolerances and text output of the three float vector types, mostly
 * through Vector3, with spot checks that Vector2 and Vector4 agree. Many tests walk a local table
 * of cases and run a few checks on each row. Three kinds of comparison are used: the tolerant
 * operator==, the exact Equals, and ExpectNear with its own tolerance per component. Which one a
 * check uses is part of what it proves, so swapping them can make a check too weak or fail it on
 * rounding. The tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Compares each component on its own, unlike operator==, which goes by the summed squares of the
// difference. A NaN component fails too, because EXPECT_NEAR needs the difference to compare as
// within the tolerance. The whole vector is printed with each failure, so one bad component is
// seen beside the others.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

TEST(VectorEquality, EqualMeansLessThanOneHundredThousandthApartAndNaNIsNeverEqual) {
    struct Case {
        // Added to the base below, so the difference really tested is rounded to the float grid.
        // Near 1.0 the steps are about 1.2e-7: 0.99e-5 becomes about 9.89e-6 and 1.01e-5 about
        // 1.013e-5, still on their own sides of 1e-5.
        Vector3 offset;
        bool equal;
    };
    // The limit on the summed squares is 1e-10. Two components of 7e-6 give 9.8e-11 and count as
    // equal; three of 6e-6 give 1.08e-10 and do not.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, true},
        {{0.99e-5f, 0.0f, 0.0f}, true},
        {{1.01e-5f, 0.0f, 0.0f}, false},
        {{0.0f, 0.0f, -0.99e-5f}, true},
        // The test is on the summed squares, not per component: each of these is below 1e-5 on its own.
        {{7e-6f, 7e-6f, 0.0f}, true},
        {{6e-6f, 6e-6f, 6e-6f}, false},
        {{kNaN, 0.0f, 0.0f}, false},
    };
    const Vector3 base(1.0f, -2.0f, 0.5f);
    for (const Case& c : cases) {
        Vector3 other = base + c.offset;
        EXPECT_EQ(base == other, c.equal) << c.offset.ToString(7);
        // Checked separately because a NaN must make == false and != true; an inequality written
        // as its own "greater than" comparison would give false for both.
        EXPECT_EQ(base != other, !c.equal) << c.offset.ToString(7);
    }
    EXPECT_FALSE(Vector3(kNaN, 0.0f, 0.0f) == Vector3(kNaN, 0.0f, 0.0f));
}

TEST(VectorEquality, TwoAndFourComponentVectorsUseTheSameTolerance) {
    EXPECT_TRUE(Vector2(1.0f, 1.0f) == Vector2(1.0f + 0.99e-5f, 1.0f));
    EXPECT_FALSE(Vector2(1.0f, 1.0f) == Vector2(1.0f, 1.0f + 1.01e-5f));
    EXPECT_FALSE(Vector2(kNaN, 0.0f) == Vector2(kNaN, 0.0f));
    EXPECT_TRUE(Vector4(0.0f, 0.0f, 0.0f, 0.0f) == Vector4(0.0f, 0.0f, 0.0f, 0.99e-5f));
    // Four squares of 3.6e-11 sum to 1.44e-10, over the limit, so the fourth component has to be
    // part of the sum.
    EXPECT_FALSE(Vector4(0.0f, 0.0f, 0.0f, 0.0f) == Vector4(6e-6f, 6e-6f, 6e-6f, 6e-6f));
}

TEST(VectorEquality, EqualsIsExactWhileTheOperatorIsTolerant) {
    Vector3 a(1.0f, 2.0f, 3.0f);
    // The next float above 3 is about 2.4e-7 away: far inside the operator's tolerance, yet a
    // different value for Equals.
    Vector3 b(1.0f, 2.0f, std::nextafter(3.0f, 4.0f));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(Vector3(1.0f, 2.0f, 3.0f)));
    // Equals compares numbers, not bits, so the two signs of zero match.
    EXPECT_TRUE(Vector3(0.0f, 0.0f, 0.0f).Equals(Vector3(-0.0f, 0.0f, 0.0f)));
}

TEST(VectorNormalize, LengthsAtOrBelowOneHundredThousandthGiveTheZeroVectorNotNaN) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // The rows sit on both sides of the length limit: (3e-6, 4e-6) has length 5e-6 and collapses
    // to zero, while (-3e-5, 4e-5) has length 5e-5 and is divided by it to give (-0.6, 0.8).
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},     {{0.9e-5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{3e-6f, 4e-6f, 0.0f}, {0.0f, 0.0f, 0.0f}},   {{1.1e-5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{0.0f, -3e-5f, 4e-5f}, {0.0f, -0.6f, 0.8f}}, {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {{-1e6f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // The tolerance is tighter than the default for a reason: at 1e-5 an input of 0.9e-5
        // returned unchanged would pass as the zero vector.
        ExpectNear(Vector3::Normalize(c.input), c.expected, 1e-6f);
        ExpectNear(c.input.Normalized(), c.expected, 1e-6f);
        Vector3 inPlace = c.input;
        inPlace.Normalize();
        ExpectNear(inPlace, c.expected, 1e-6f);
    }
    // Equals is needed here, since operator== would take the unchanged input (0.9e-5, 0) for zero
    // as well.
    EXPECT_TRUE(Vector2(0.9e-5f, 0.0f).Normalized().Equals(Vector2::Zero()));
    EXPECT_NEAR(Vector2(1.1e-5f, 0.0f).Normalized().x, 1.0f, 1e-6f);
    EXPECT_TRUE(Vector4(0.0f, 0.0f, 0.0f, 0.9e-5f).Normalized().Equals(Vector4::Zero()));
}

TEST(VectorProducts, CrossFollowsTheUsualFormulaSoUpCrossForwardIsRight) {
    EXPECT_TRUE(Vector3::Cross(Vector3::Up(), Vector3::Forward()).Equals(Vector3::Right()));
    EXPECT_TRUE(Vector3::Cross(Vector3::Right(), Vector3::Up()).Equals(Vector3::Forward()));
    EXPECT_TRUE(Vector3::Cross(Vector3::Forward(), Vector3::Right()).Equals(Vector3::Up()));
    // By components: 2·6 − 3·5 = -3, 3·4 − 1·6 = 6 and 1·5 − 2·4 = -3. Swapping the operands would
    // flip all three signs.
    EXPECT_TRUE(Vector3::Cross({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}).Equals({-3.0f, 6.0f, -3.0f}));
    EXPECT_EQ(Vector3::Dot({1.0f, 2.0f, 3.0f}, {4.0f, -5.0f, 6.0f}), 12.0f);
    EXPECT_EQ(Vector3(2.0f, 3.0f, 6.0f).Magnitude(), 7.0f);
    EXPECT_EQ(Vector3(2.0f, 3.0f, 6.0f).SqrMagnitude(), 49.0f);
    // The difference is (2, 3, 6), whose squares sum to 49. Whole numbers this small are exact in
    // float, which is why EXPECT_EQ will do.
    EXPECT_EQ(Vector3::Distance({1.0f, 1.0f, 1.0f}, {3.0f, 4.0f, 7.0f}), 7.0f);
}

TEST(VectorAngles, AngleIsZeroForPracticallyZeroVectorsAndSignedAngleTakesTheSignOfTheTurn) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float angle;
        // The turn is positive when cross(from, to) points along the axis. Forward × Right is Up,
        // giving +90; Forward × Left is Down, giving -90.
        float signedAboutUp;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90.0f, 90.0f},
        {Vector3::Forward(), Vector3::Left(), 90.0f, -90.0f},
        {Vector3::Forward(), {1.0f, 0.0f, 1.0f}, 45.0f, 45.0f},
        {Vector3::Forward(), Vector3::Forward() * 5.0f, 0.0f, 0.0f},
        // Opposite directions have a zero cross product, and sign(0) is +1.
        {Vector3::Forward(), Vector3::Back(), 180.0f, 180.0f},
        {Vector3::Zero(), Vector3::Right(), 0.0f, 0.0f},
        // |a|²·|b|² is 1e-32 here, below the 1e-30 that the square-root test allows.
        {{1e-8f, 0.0f, 0.0f}, {0.0f, 1e-8f, 0.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f) << c.from << " " << c.to;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::Up()), c.signedAboutUp, 1e-3f) << c.from << " " << c.to;
    }
    EXPECT_NEAR(Vector2::Angle({1.0f, 0.0f}, {0.0f, 1.0f}), 90.0f, 1e-4f);
    // In two dimensions there is no axis to pass: turning from +x towards +y is positive, so
    // towards -y is negative.
    EXPECT_NEAR(Vector2::SignedAngle({1.0f, 0.0f}, {0.0f, -1.0f}), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle({0.0f, 0.0f}, {0.0f, 1.0f}), 0.0f);
}

TEST(VectorProjection, ProjectionsOnAPracticallyZeroNormalFallBack) {
    const Vector3 v(1.0f, 3.0f, 5.0f);
    // The normal need not have unit length: dot(v, n) / |n|² is 6/4, and 1.5 times (0, 2, 0) gives
    // (0, 3, 0).
    EXPECT_TRUE(Vector3::Project(v, {0.0f, 2.0f, 0.0f}).Equals({0.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(Vector3::ProjectOnPlane(v, {0.0f, 2.0f, 0.0f}).Equals({1.0f, 0.0f, 5.0f}));
    // |n|² of 1e-40 is below the smallest normal float.
    const Vector3 tiny(1e-20f, 0.0f, 0.0f);
    // Both normals would make the division by |n|² meaningless. The projection then falls back to
    // zero and the plane projection to v itself, so the two parts still add up to v.
    for (const Vector3& normal : {Vector3::Zero(), tiny}) {
        EXPECT_TRUE(Vector3::Project(v, normal).Equals(Vector3::Zero()));
        EXPECT_TRUE(Vector3::ProjectOnPlane(v, normal).Equals(v));
    }
}

TEST(VectorReflect, TheNormalIsUsedAsGivenWithoutNormalising) {
    EXPECT_TRUE(Vector3::Reflect({1.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}).Equals({1.0f, 1.0f, 0.0f}));
    // v − 2·dot(n, v)·n with |n| = 2: (1, −1, 0) − 2·(−2)·(0, 2, 0).
    EXPECT_TRUE(Vector3::Reflect({1.0f, -1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}).Equals({1.0f, 7.0f, 0.0f}));
    EXPECT_TRUE(Vector2::Reflect({1.0f, -1.0f}, {0.0f, 2.0f}).Equals({1.0f, 7.0f}));
}

TEST(VectorClampMagnitude, OnlyLongerVectorsAreShortened) {
    // The length 5 is cut to 2, a factor of 0.4. The result is rounded, hence the tolerant
    // comparison; the next checks use Equals because a vector at or under the limit must come back
    // unchanged.
    EXPECT_TRUE(Vector3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 2.0f) == Vector3(1.2f, 1.6f, 0.0f));
    EXPECT_TRUE(Vector3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 5.0f).Equals({3.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(Vector3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 7.0f).Equals({3.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(Vector3::ClampMagnitude(Vector3::Zero(), 0.0f).Equals(Vector3::Zero()));
    EXPECT_TRUE(Vector2::ClampMagnitude({0.0f, -10.0f}, 1.0f) == Vector2(0.0f, -1.0f));
}

TEST(VectorMoveTowards, StepsByTheMaximumArrivesExactlyAndANegativeStepMovesAway) {
    struct Case {
        Vector3 target;
        float maxDelta;
        Vector3 expected;
    };
    const Vector3 start(1.0f, 0.0f, 0.0f);
    // From x = 1 the first target is 10 away. A step of 3 gives 4, steps of 10 and 25 both end on
    // 11 without overshooting, and -2 goes back to -1.
    const Case cases[] = {
        {{11.0f, 0.0f, 0.0f}, 3.0f, {4.0f, 0.0f, 0.0f}},
        {{11.0f, 0.0f, 0.0f}, 10.0f, {11.0f, 0.0f, 0.0f}},
        {{11.0f, 0.0f, 0.0f}, 25.0f, {11.0f, 0.0f, 0.0f}},
        {{11.0f, 0.0f, 0.0f}, -2.0f, {-1.0f, 0.0f, 0.0f}},
        // Within reach but moving away: a negative step never arrives.
        {{2.0f, 0.0f, 0.0f}, -5.0f, {-4.0f, 0.0f, 0.0f}},
        // Already there: the target, whatever the step.
        {start, -5.0f, start},
        {start, 0.0f, start},
    };
    for (const Case& c : cases) {
        ExpectNear(Vector3::MoveTowards(start, c.target, c.maxDelta), c.expected);
    }
    EXPECT_TRUE(Vector2::MoveTowards({0.0f, 0.0f}, {3.0f, 4.0f}, 1.0f) == Vector2(0.6f, 0.8f));
    // The distance is exactly 5, so a step of 5 must return the target itself, not a sum that is
    // merely close to it.
    EXPECT_TRUE(Vector2::MoveTowards({0.0f, 0.0f}, {3.0f, 4.0f}, 5.0f).Equals({3.0f, 4.0f}));
}

TEST(VectorLerp, LerpClampsTheFractionAndLerpUnclampedExtrapolates) {
    const Vector3 a(1.0f, 2.0f, 3.0f);
    const Vector3 b(3.0f, 6.0f, -1.0f);
    EXPECT_TRUE(Vector3::Lerp(a, b, -1.0f).Equals(a));
    EXPECT_TRUE(Vector3::Lerp(a, b, 0.5f).Equals({2.0f, 4.0f, 1.0f}));
    EXPECT_TRUE(Vector3::Lerp(a, b, 2.0f).Equals(b));
    // b − a is (2, 4, -4); twice that added to a gives (5, 10, -5). The clamped form above stops
    // at b for the same fraction.
    EXPECT_TRUE(Vector3::LerpUnclamped(a, b, 2.0f).Equals({5.0f, 10.0f, -5.0f}));
    EXPECT_TRUE(Vector3::LerpUnclamped(a, b, -1.0f).Equals({-1.0f, -2.0f, 7.0f}));
    EXPECT_TRUE(Vector2::Lerp({0.0f, 0.0f}, {2.0f, 4.0f}, 3.0f).Equals({2.0f, 4.0f}));
}

TEST(VectorSlerp, TheDirectionFollowsTheArcAndTheLengthChangesLinearly) {
    const Vector3 a(1.0f, 0.0f, 0.0f);
    const Vector3 b(0.0f, 2.0f, 0.0f);
    ExpectNear(Vector3::Slerp(a, b, 0.0f), a);
    ExpectNear(Vector3::Slerp(a, b, 1.0f), b);
    ExpectNear(Vector3::Slerp(a, b, -0.5f), a);
    ExpectNear(Vector3::Slerp(a, b, 1.5f), b);
    // Half-way, the length is the mean of 1 and 2 and the direction is at 45 degrees, so x and y
    // are each 1.5·sqrt(0.5), about 1.061. A straight blend would give (0.5, 1) instead.
    const float half = 1.5f * std::sqrt(0.5f);
    ExpectNear(Vector3::Slerp(a, b, 0.5f), {half, half, 0.0f});
    // Unclamped keeps turning and growing: at t = 2 the direction has made a half turn and the length is 3.
    ExpectNear(Vector3::SlerpUnclamped(a, b, 2.0f), {-3.0f, 0.0f, 0.0f}, 1e-4f);

    // Opposite directions span no plane; the half-way point is still at right angles to both.
    Vector3 middle = Vector3::Slerp(Vector3::Forward(), Vector3::Back() * 3.0f, 0.5f);
    // The lengths 1 and 3 average to 2. Only the length and the right angle are checked, because
    // any direction perpendicular to Forward is a valid half-way point.
    EXPECT_NEAR(middle.Magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(middle, Vector3::Forward()), 0.0f, 1e-5f);

    // With no direction at one end it blends in a straight line.
    ExpectNear(Vector3::Slerp(Vector3::Zero(), b, 0.25f), {0.0f, 0.5f, 0.0f});
}

TEST(VectorComponents, MinMaxScaleAndOperatorsWorkComponentByComponent) {
    const Vector3 a(1.0f, -2.0f, 3.0f);
    const Vector3 b(-1.0f, 4.0f, 2.0f);
    EXPECT_TRUE(Vector3::Min(a, b).Equals({-1.0f, -2.0f, 2.0f}));
    EXPECT_TRUE(Vector3::Max(a, b).Equals({1.0f, 4.0f, 3.0f}));
    EXPECT_TRUE(Vector3::Scale(a, b).Equals({-1.0f, -8.0f, 6.0f}));
    EXPECT_TRUE((a + b).Equals({0.0f, 2.0f, 5.0f}));
    EXPECT_TRUE((a - b).Equals({2.0f, -6.0f, 1.0f}));
    EXPECT_TRUE((-a).Equals({-1.0f, 2.0f, -3.0f}));
    EXPECT_TRUE((a * 2.0f).Equals((2.0f * a)));
    EXPECT_TRUE((a / 2.0f).Equals({0.5f, -1.0f, 1.5f}));
    Vector3 c = a;
    // The steps build on each other: (0, 2, 5), then (-1, 4, 2), then (-3, 12, 6), and finally
    // (-1.5, 6, 3).
    c += b;
    c -= a;
    c *= 3.0f;
    c /= 2.0f;
    EXPECT_TRUE(c.Equals({-1.5f, 6.0f, 3.0f}));
    // The member form changes c in place, while the static Scale above returns a new vector.
    c.Scale({2.0f, 0.0f, -1.0f});
    EXPECT_TRUE(c.Equals({-3.0f, 0.0f, -3.0f}));
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(a[2], 3.0f);
    EXPECT_TRUE(Vector3(Vector2(1.0f, 2.0f), 3.0f).Equals({1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(a.XY().Equals({1.0f, -2.0f}));
    EXPECT_TRUE(Vector4(a, 1.0f).XYZ().Equals(a));
    EXPECT_TRUE((Vector2(1.0f, 2.0f) * Vector2(3.0f, 4.0f)).Equals({3.0f, 8.0f}));
    EXPECT_TRUE(Vector2::Perpendicular({1.0f, 0.0f}).Equals({0.0f, 1.0f}));
}

TEST(VectorConstants, NamedDirectionsMatchALeftHandedYUpWorld) {
    EXPECT_TRUE(Vector3::Zero().Equals({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Vector3::One().Equals({1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(Vector3::Up().Equals({0.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(Vector3::Down().Equals({0.0f, -1.0f, 0.0f}));
    EXPECT_TRUE(Vector3::Left().Equals({-1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Vector3::Right().Equals({1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Vector3::Forward().Equals({0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Vector3::Back().Equals({0.0f, 0.0f, -1.0f}));
    // isinf accepts both signs, so the sign needs its own test.
    EXPECT_TRUE(std::isinf(Vector3::PositiveInfinity().y) && Vector3::PositiveInfinity().y > 0.0f);
    EXPECT_TRUE(std::isinf(Vector3::NegativeInfinity().z) && Vector3::NegativeInfinity().z < 0.0f);
}

TEST(VectorText, ComponentsShowOneDecimalWithHalvesRoundedAwayFromZero) {
    struct Case {
        Vector3 v;
        const char* text;
    };
    // 1.25 is exact in binary and so a true tie: it reads 1.3, where rounding to even would give
    // 1.2. 99.95f is stored just below 99.95, but at seven digits it reads 99.95000 and then
    // rounds up to 100.0.
    const Case cases[] = {
        {{0.0f, 1.0f, -2.0f}, "(0.0, 1.0, -2.0)"},
        {{1.25f, -1.25f, 0.05f}, "(1.3, -1.3, 0.1)"},
        {{1.04f, 9.96f, 99.95f}, "(1.0, 10.0, 100.0)"},
        // Seven significant digits first: 0.14999999f holds 0.149999991, which reads 0.1500000, then 0.2.
        {{0.14999999f, 123.449997f, 0.0f}, "(0.2, 123.5, 0.0)"},
        // A value that rounds to zero loses its sign.
        {{-0.04f, -0.0f, 1234567.0f}, "(0.0, 0.0, 1234567.0)"},
        {{kNaN, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()},
         "(NaN, Infinity, -Infinity)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.ToString(), c.text);
    }
    // The argument sets the number of decimals, and shorter values are padded with zeros to that
    // width.
    EXPECT_EQ(Vector3(1.23456f, 0.0f, 0.0f).ToString(3), "(1.235, 0.000, 0.000)");
    EXPECT_EQ(Vector2(0.5f, -3.0f).ToString(), "(0.5, -3.0)");
    EXPECT_EQ(Vector4(1.0f, 2.0f, 3.0f, 4.0f).ToString(), "(1.0, 2.0, 3.0, 4.0)");
}

}  // namespace
