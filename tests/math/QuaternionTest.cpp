/*
 * Checks engine::Quaternion mainly by its effect: many tests build a rotation, apply it to vectors
 * and compare where they land, since q and −q turn vectors alike although their components differ.
 * ExpectNear and ExpectSameRotation carry those comparisons; Equals is used where the components
 * themselves matter, and == where closeness is enough. Angles are in degrees throughout. The
 * LookRotation tests that reach its fallbacks also capture the log, because a zero forward must
 * report an error and a forward along up must not.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// The tolerance applies to each component on its own, and a miss in one does not stop the others
// from being reported.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " expected " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " expected " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " expected " << expected;
}

// The same rotation, whichever of q and −q each side holds: all three axes end up in the same place.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-5f) {
    for (const Vector3& axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        Vector3 a = actual * axis;
        Vector3 e = expected * axis;
        // Distance bounds the length of the whole offset, so this is slightly stricter than
        // ExpectNear with the same tolerance.
        EXPECT_LE(Vector3::Distance(a, e), tolerance) << actual << " expected " << expected << " on " << axis;
    }
}

TEST(QuaternionAxes, PositiveAnglesTurnForwardToRightForwardToDownAndRightToUp) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // Each row turns about one axis only, so a failing row points at the axis whose sign changed:
    // x turns about right, y about up and z about forward.
    const Case cases[] = {
        {{0.0f, 90.0f, 0.0f}, Vector3::Forward(), Vector3::Right()},
        {{90.0f, 0.0f, 0.0f}, Vector3::Forward(), Vector3::Down()},
        {{0.0f, 0.0f, 90.0f}, Vector3::Right(), Vector3::Up()},
        {{0.0f, -90.0f, 0.0f}, Vector3::Forward(), Vector3::Left()},
        {{0.0f, 180.0f, 0.0f}, Vector3::Forward(), Vector3::Back()},
        {{-90.0f, 0.0f, 0.0f}, Vector3::Forward(), Vector3::Up()},
    };
    for (const Case& c : cases) {
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
    // Ties AngleAxis to the same sign convention as Euler.
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
}

TEST(QuaternionEuler, RollComesFirstThenPitchThenYawAllAboutWorldAxes) {
    // Three unequal angles, none of them zero or a right angle, so that a wrong order or a swapped
    // axis cannot pass by coincidence.
    const float x = 30.0f, y = 50.0f, z = 70.0f;
    Quaternion composed = Quaternion::AngleAxis(y, Vector3::Up()) * Quaternion::AngleAxis(x, Vector3::Right()) *
                          Quaternion::AngleAxis(z, Vector3::Forward());
    ExpectSameRotation(Quaternion::Euler(x, y, z), composed);
    // Concretely: roll 90 takes right to up, pitch 90 takes up to forward, yaw 90 takes forward to right.
    ExpectNear(Quaternion::Euler(90.0f, 90.0f, 90.0f) * Vector3::Right(), Vector3::Right());
}

TEST(QuaternionEuler, ReadBackFoldsEveryAngleIntoZeroToThreeSixty) {
    struct Case {
        Vector3 input;
        Vector3 readBack;
    };
    // A rotation does not remember the angles it was made from, so reading back makes one fixed
    // choice: −10 returns as 350 and 400 as 40. A pitch of 135 becomes 180 − 135 = 45 while yaw 10
    // and roll 20 become 190 and 200. At pitch 90 the merged yaw is 30 − 20 = 10; at −90 it is 30
    // + 20 = 50.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
        {{-10.0f, -20.0f, -30.0f}, {350.0f, 340.0f, 330.0f}},
        {{370.0f, 400.0f, 720.0f}, {10.0f, 40.0f, 0.0f}},
        {{0.0f, 180.0f, 0.0f}, {0.0f, 180.0f, 0.0f}},
        // Pitch stays in [0, 90] ∪ [270, 360): past 90 it reads as 180 − pitch with yaw and roll half-turned.
        {{100.0f, 0.0f, 0.0f}, {80.0f, 180.0f, 180.0f}},
        {{135.0f, 10.0f, 20.0f}, {45.0f, 190.0f, 200.0f}},
        {{-100.0f, 0.0f, 0.0f}, {280.0f, 180.0f, 180.0f}},
        {{90.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}},
        {{270.0f, 0.0f, 0.0f}, {270.0f, 0.0f, 0.0f}},
        // Straight up or down, yaw and roll share one axis and the whole turn is given to yaw.
        {{90.0f, 30.0f, 20.0f}, {90.0f, 10.0f, 0.0f}},
        {{-90.0f, 30.0f, 20.0f}, {270.0f, 50.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Vector3 angles = Quaternion::Euler(c.input).EulerAngles();
        // Neighbouring floats near 350 are about 3e-5 apart, so the default tolerance of 1e-5
        // would demand an exact match here.
        ExpectNear(angles, c.readBack, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            // The lower bound sits just under zero because tiny negative readings are left
            // unwrapped; the strict upper bound rejects 360 itself.
            EXPECT_GE(angles[i], -0.0057296f) << c.input;
            EXPECT_LT(angles[i], 360.0f) << c.input;
        }
        // Angles that differ from the input must still mean the same turn, as {80, 180, 180} does
        // for {100, 0, 0}.
        ExpectSameRotation(Quaternion::Euler(angles), Quaternion::Euler(c.input));
    }
}

TEST(QuaternionEuler, ReadBackNearStraightUpOrDownStillDescribesTheSameRotation) {
    // The sweep closes in on 90 and crosses it. Yaw and roll merge there and may be split
    // differently from one step to the next, so only the rotation as a whole and the pitch are
    // compared.
    for (float pitch : {89.9f, 89.99f, 89.999f, 89.9999f, 90.0f, 90.0001f, 90.001f, 90.1f}) {
        for (float sign : {1.0f, -1.0f}) {
            const float input = pitch * sign;
            Quaternion q = Quaternion::Euler(input, 30.0f, 20.0f);
            Vector3 angles = q.EulerAngles();
            ExpectSameRotation(Quaternion::Euler(angles), q);
            // Past ±90 the pitch folds back: 90.1 reads 89.9 and −90.1 reads −89.9 (that is, 270.1).
            const float folded = input > 90.0f ? 180.0f - input : (input < -90.0f ? -180.0f - input : input);
            // DeltaAngle measures the short way round, so a reading of 270.1 and a folded value of
            // −89.9 count as 0 apart, not 360.
            EXPECT_NEAR(Mathf::DeltaAngle(angles.x, folded), 0.0f, 1e-3f) << input;
        }
    }
}

TEST(QuaternionEuler, AnglesJustBelowZeroStayNegativeUntilTheThresholdThenWrap) {
    // The fold adds 360 only below −0.0057296°, so a practically-zero negative reading does not become 360.
    struct Case {
        float yaw;
        float readBack;
    };
    const Case cases[] = {
        {-0.0050f, -0.0050f},  {-0.0057f, -0.0057f}, {-0.0058f, 359.9942f},
        {-0.0100f, 359.9900f}, {0.0050f, 0.0050f},   {359.99f, 359.99f},
    };
    for (const Case& c : cases) {
        // The same angle goes through yaw, pitch and roll in turn, as all three follow one
        // threshold: −0.0057 is kept, while −0.0058 becomes 360 − 0.0058 = 359.9942.
        EXPECT_NEAR(Quaternion::Euler(0.0f, c.yaw, 0.0f).EulerAngles().y, c.readBack, 1e-4f) << c.yaw;
        EXPECT_NEAR(Quaternion::Euler(c.yaw, 0.0f, 0.0f).EulerAngles().x, c.readBack, 1e-4f) << c.yaw;
        EXPECT_NEAR(Quaternion::Euler(0.0f, 0.0f, c.yaw).EulerAngles().z, c.readBack, 1e-4f) << c.yaw;
    }
}

TEST(QuaternionEquality, EqualMeansDotAboveOneMinusAMillionthWithoutAbsoluteValue) {
    const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_TRUE(q == q);
    // Negating all four components turns the dot product from about 1 to about −1, far below what
    // == asks for.
    EXPECT_FALSE(q == negated);
    EXPECT_TRUE(q != negated);
    // Same rotation all the same: angle 0 and the same effect on vectors.
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    ExpectNear(q * Vector3::Forward(), negated * Vector3::Forward());
    // cos(θ/2) > 1 − 1e-6 holds up to θ ≈ 0.162°.
    EXPECT_TRUE(Quaternion::Identity() == Quaternion::AngleAxis(0.15f, Vector3::Up()));
    // For 0.15° the cosine of the half angle is about 1 − 0.86e-6, which passes; for 0.18° it is
    // about 1 − 1.23e-6, which fails. Floats just below 1 are 6e-8 apart, so both cases keep clear
    // of rounding at the limit.
    EXPECT_FALSE(Quaternion::Identity() == Quaternion::AngleAxis(0.18f, Vector3::Up()));
    // A roll change of 0.001° is far too small for == to notice, but it alters the components and
    // Equals must see it.
    EXPECT_FALSE(q.Equals(Quaternion::Euler(10.0f, 20.0f, 30.001f)));
    EXPECT_TRUE(q.Equals(q));
}

TEST(QuaternionAngle, AngleIsTwiceTheArcCosineOfTheDotAndZeroNearEquality) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0.0f, 90.0f, 0.0f)), 90.0f, 1e-3f);
    // A yaw of 270 has a dot product of cos 135° = −0.707 with the identity. Without its sign that
    // is the cosine of 45°, doubled to 90: the shorter way round.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0.0f, 270.0f, 0.0f)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0.0f, 180.0f, 0.0f)), 180.0f, 1e-3f);
    // Rotations close enough for == report exactly 0, so a real turn of 0.15° disappears. Code
    // that adds up very small angles must allow for this.
    EXPECT_EQ(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.15f, Vector3::Right())), 0.0f);
    // The bound is loose because an arc cosine is coarse for float dot products this close to 1.
    EXPECT_GT(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.18f, Vector3::Right())), 0.1f);
}

TEST(QuaternionNormalize, PracticallyZeroQuaternionsBecomeTheIdentity) {
    EXPECT_TRUE(Quaternion::Normalize({0.0f, 0.0f, 0.0f, 0.0f}).Equals(Quaternion::Identity()));
    // In float arithmetic the square of 1e-39 underflows to 0, so there is no usable length to
    // divide by.
    EXPECT_TRUE(Quaternion::Normalize({1e-39f, 0.0f, 0.0f, 0.0f}).Equals(Quaternion::Identity()));
    Quaternion q = Quaternion::Normalize({0.0f, 0.0f, 3.0f, 4.0f});
    // The length is √(9 + 16) = 5, which turns 3 and 4 into 0.6 and 0.8.
    EXPECT_TRUE(q.Equals({0.0f, 0.0f, 0.6f, 0.8f}));
    Quaternion inPlace(0.0f, 2.0f, 0.0f, 0.0f);
    inPlace.Normalize();
    EXPECT_TRUE(inPlace.Equals({0.0f, 1.0f, 0.0f, 0.0f}));
}

TEST(QuaternionLookRotation, ForwardBecomesTheGivenDirectionWithUpKeptAsUprightAsPossible) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // The rows mix lengths and include ups that are not perpendicular to forward, since callers
    // need not prepare either vector.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Up()},    {Vector3::Right(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up()},       {{1.0f, 1.0f, 1.0f}, Vector3::Up()},
        {{0.0f, -2.0f, 5.0f}, Vector3::Up()},   {{3.0f, 0.0f, -4.0f}, {0.0f, 5.0f, 0.0f}},
        {Vector3::Forward(), Vector3::Right()}, {{-1.0f, 0.2f, -0.3f}, {0.1f, 1.0f, 0.2f}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectNear(q * Vector3::Forward(), c.forward.Normalized());
        // The rotated up lies in the plane of forward and the requested up, on the up side.
        Vector3 rotatedUp = q * Vector3::Up();
        // The cross product is the sideways direction. In the first row it is (0, 1, 0) × (0, 0,
        // 1) = (1, 0, 0), and a rotated up with any part along it would mean added roll.
        EXPECT_NEAR(Vector3::Dot(rotatedUp, Vector3::Cross(c.up, c.forward).Normalized()), 0.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(rotatedUp, c.up), 0.0f);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    ExpectSameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::Back()), Quaternion::Euler(0.0f, 180.0f, 0.0f));
}

TEST(QuaternionLookRotation, AZeroForwardGivesTheIdentityAndLogsAnError) {
    LogCapture log;
    // A forward of length 1e-6 counts as zero as well. Each of the two calls logs one error, hence
    // the count of 2 below.
    for (const Vector3& forward : {Vector3::Zero(), Vector3(1e-6f, 0.0f, 0.0f)}) {
        EXPECT_TRUE(Quaternion::LookRotation(forward).Equals(Quaternion::Identity()));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "forward direction is zero"));
}

TEST(QuaternionLookRotation, AForwardAlongUpOrAZeroUpFallsBackToTheFromToRotation) {
    LogCapture log;
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // In these rows up and forward are parallel, opposite or nearly so, or up is zero, so their
    // cross product gives no usable sideways direction. Up cannot be honoured then, and the direct
    // turn from forward is expected.
    const Case cases[] = {
        {Vector3::Up(), Vector3::Up()},       {Vector3::Down() * 3.0f, Vector3::Up()},
        {{0.0f, 1.0f, 1e-7f}, Vector3::Up()}, {{1.0f, 2.0f, 3.0f}, Vector3::Zero()},
        {Vector3::Right(), Vector3::Left()},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectSameRotation(q, Quaternion::FromToRotation(Vector3::Forward(), c.forward));
        ExpectNear(q * Vector3::Forward(), c.forward.Normalized());
    }
    // Facing straight up is a pitch of −90, read back as 270.
    ExpectNear(Quaternion::LookRotation(Vector3::Up()).EulerAngles(), {270.0f, 0.0f, 0.0f});
    // Unlike a zero forward, this fallback still reaches the requested direction, so it stays
    // silent.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(QuaternionFromToRotation, TurnsOneDirectionOntoTheOtherIncludingOppositeOnes) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},     {Vector3::Forward(), Vector3::Up() * 4.0f},
        {{1.0f, 2.0f, 3.0f}, {-3.0f, 0.5f, 2.0f}},  {Vector3::Forward(), Vector3::Back()},
        {Vector3::Right(), Vector3::Left()},        {Vector3::Up(), Vector3::Down()},
        {{1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}}, {Vector3::Up(), Vector3::Up()},
    };
    // Opposite pairs such as forward and back can be joined by a half turn about any perpendicular
    // axis. The checks therefore look at the landing point and the angle, not at a particular
    // quaternion.
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ExpectNear(q * c.from.Normalized(), c.to.Normalized());
        // An angle equal to the one between the vectors shows that no extra twist about the target
        // was added.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 0.01f);
    }
    // A zero vector has no direction to turn from, so nothing is turned.
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()).Equals(Quaternion::Identity()));
}

TEST(QuaternionSlerp, EndpointsAreExactAndTheShortestArcIsTaken) {
    const Quaternion a = Quaternion::Euler(0.0f, 10.0f, 0.0f);
    const Quaternion b = Quaternion::Euler(0.0f, 80.0f, 0.0f);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.0f), a);
    ExpectSameRotation(Quaternion::Slerp(a, b, 1.0f), b);
    // Slerp limits the fraction to between 0 and 1, so −1 gives a and 2 gives b.
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f));
    // Without the limit the turn carries on past b: 10 + 2 · 70 = 150.
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0.0f, 150.0f, 0.0f));

    // −b is the same rotation as b; the blend must not take the long way round through it.
    const Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
    // Keeping the sign of negatedB would send the blend 290° the other way, and its halfway point
    // would be yaw 225 instead of 45.
    ExpectSameRotation(Quaternion::Slerp(a, negatedB, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f));
    // From 350 to 10 degrees of yaw goes through 0, not through 180.
    ExpectSameRotation(
        Quaternion::Slerp(Quaternion::Euler(0.0f, 350.0f, 0.0f), Quaternion::Euler(0.0f, 10.0f, 0.0f), 0.5f),
        Quaternion::Identity());
    // By symmetry a straight-line blend meets the arc at one half, so Lerp can be held to the same
    // 45 here; at other fractions the two may differ.
    ExpectSameRotation(Quaternion::Lerp(a, negatedB, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f));
    ExpectSameRotation(Quaternion::Lerp(a, b, 3.0f), b);
    // Nearly equal inputs take the straight-line path and stay unit length.
    Quaternion close = Quaternion::Slerp(a, Quaternion::Euler(0.0f, 10.01f, 0.0f), 0.5f);
    // The ends are only 0.01° apart, where the arc formula would divide by the sine of a tiny
    // angle.
    EXPECT_NEAR(Quaternion::Dot(close, close), 1.0f, 1e-6f);
}

TEST(QuaternionRotateTowards, StepsByAtMostTheGivenAngleAndReturnsTheTargetWhenAlreadyThere) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    // The step is a share of the whole arc: 30 of 90 degrees is one third.
    ExpectSameRotation(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::Euler(0.0f, 30.0f, 0.0f));
    EXPECT_TRUE(Quaternion::RotateTowards(from, to, 90.0f) == to);
    // A step longer than the remaining angle ends on the target and does not pass it.
    EXPECT_TRUE(Quaternion::RotateTowards(from, to, 500.0f) == to);
    // A negative step moves away from the target along the same arc.
    ExpectSameRotation(Quaternion::RotateTowards(from, to, -30.0f), Quaternion::Euler(0.0f, -30.0f, 0.0f));
    // Angle 0 returns `to` itself, bit for bit, even when it is the negated form of `from`.
    const Quaternion negatedFrom(-0.0f, -0.0f, -0.0f, -1.0f);
    // The angle between these two is 0, so the share of the arc would be 10 / 0; in the next check
    // it would be 0 / 0.
    EXPECT_TRUE(Quaternion::RotateTowards(from, negatedFrom, 10.0f).Equals(negatedFrom));
    EXPECT_TRUE(Quaternion::RotateTowards(to, to, 0.0f).Equals(to));
}

TEST(QuaternionAngleAxis, RoundTripsThroughToAngleAxis) {
    struct Case {
        float angle;
        Vector3 axis;
    };
    // Axes need not be unit length: (0, 0, −2) comes back as (0, 0, −1). An angle of 270 is not
    // folded to 90 about the opposite axis.
    const Case cases[] = {
        {90.0f, Vector3::Up()},
        {45.0f, {1.0f, 1.0f, 0.0f}},
        {170.0f, {0.0f, 0.0f, -2.0f}},
        {270.0f, Vector3::Right()},
    };
    for (const Case& c : cases) {
        float angle = 0.0f;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        ExpectNear(axis, c.axis.Normalized(), 1e-4f);
    }
    // Starts at −1 so that the 0 checked below can only have been written by the call.
    float angle = -1.0f;
    Vector3 axis;
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // No turn means no particular axis, and right is the fixed answer.
    EXPECT_TRUE(axis.Equals(Vector3::Right()));
    EXPECT_TRUE(Quaternion::AngleAxis(45.0f, Vector3::Zero()).Equals(Quaternion::Identity()));
}

TEST(QuaternionComposition, ProductsApplyTheRightOperandFirstAndTheInverseUndoes) {
    const Quaternion yaw = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    const Quaternion pitch = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    // Pitch first takes forward down, and yaw leaves down alone.
    ExpectNear((yaw * pitch) * Vector3::Forward(), Vector3::Down());
    // Yaw first takes forward right, and pitch about X leaves right alone.
    ExpectNear((pitch * yaw) * Vector3::Forward(), Vector3::Right());
    const Quaternion q = Quaternion::Euler(12.0f, 34.0f, 56.0f);
    const Vector3 v(1.0f, -2.0f, 3.0f);
    ExpectNear(Quaternion::Inverse(q) * (q * v), v, 1e-5f);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::Identity());
    Quaternion accumulated = Quaternion::Identity();
    // Two yaws of 90 add up to 180, which takes forward to back.
    accumulated *= yaw;
    accumulated *= yaw;
    ExpectNear(accumulated * Vector3::Forward(), Vector3::Back());
    EXPECT_NEAR((q * v).Magnitude(), v.Magnitude(), 1e-5f);
}

TEST(QuaternionText, ComponentsShowFiveDecimals) {
    EXPECT_EQ(Quaternion::Identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    // A yaw of 90 stores its half angle, and sin 45° and cos 45° are both 0.70711.
    EXPECT_EQ(Quaternion::Euler(0.0f, 90.0f, 0.0f).ToString(), "(0.00000, 0.70711, 0.00000, 0.70711)");
    EXPECT_EQ(Quaternion(0.123456f, -0.5f, 0.0f, 1.0f).ToString(2), "(0.12, -0.50, 0.00, 1.00)");
}

}  // namespace
