#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

constexpr float kNoLimit = Mathf::Infinity;

// Expected values were worked out by hand, one 32-bit float operation at a time in the documented order. For the
// first case: ω = 2, x = 0.2, k = 1 / (1 + 0.2 + 0.0192 + 0.00188) = 0.818947; change = −10, temp = −2,
// velocity = 4k, result = 10 − 12k. They are compared exactly: any reordering of the operations shows up here.
TEST(ScalarSmoothDamp, OneStepMatchesTheHandComputedValuesExactly) {
    struct Case {
        float current;
        float target;
        float velocity;
        float smoothTime;
        float maxSpeed;
        float deltaTime;
        float result;
        float newVelocity;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.0f, 1.0f, kNoLimit, 0.1f, 0.172634125f, 3.27578855f},
        // The speed limit caps the change at maxSpeed·smoothTime = 2, so the goal moves to 2.
        {0.0f, 10.0f, 0.0f, 1.0f, 2.0f, 0.1f, 0.034526825f, 0.655157745f},
        {0.0f, 10.0f, 3.0f, 0.5f, kNoLimit, 0.02f, 0.0848636627f, 5.50225449f},
        // A smoothing time of 0 acts as 0.0001: practically a snap, just short of the target.
        {0.0f, 10.0f, 0.0f, 0.0f, kNoLimit, 0.02f, 9.99973488f, 5.29198456f},
        {0.0f, 10.0f, 0.0f, -3.0f, kNoLimit, 0.02f, 9.99973488f, 5.29198456f},
        // Already at the target and drifting away from it: no overshoot, so the drift is damped, not stopped.
        {5.0f, 5.0f, 2.0f, 1.0f, kNoLimit, 0.1f, 5.16378927f, 1.31031549f},
    };
    for (const Case& c : cases) {
        float velocity = c.velocity;
        float result = Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
        EXPECT_EQ(result, c.result) << c.current << " → " << c.target;
        EXPECT_EQ(velocity, c.newVelocity) << c.current << " → " << c.target;
    }
}

TEST(ScalarSmoothDamp, AStepThatWouldPassTheTargetStopsOnItWithZeroVelocity) {
    struct Case {
        float current;
        float target;
        float velocity;
    };
    const Case cases[] = {
        {9.9f, 10.0f, 5.0f},
        {-9.9f, -10.0f, -5.0f},
        // At the target, still, or moving so that the step ends at or below it: the guard fires too.
        {5.0f, 5.0f, 0.0f},
        {5.0f, 5.0f, -2.0f},
    };
    for (const Case& c : cases) {
        float velocity = c.velocity;
        EXPECT_EQ(Mathf::SmoothDamp(c.current, c.target, velocity, 1.0f, kNoLimit, 0.1f), c.target) << c.current;
        EXPECT_EQ(velocity, 0.0f) << c.current;
    }
}

TEST(ScalarSmoothDamp, AZeroTimeStepReturnsTheCurrentValueAndKeepsTheVelocity) {
    struct Case {
        float current;
        float target;
        float velocity;
    };
    // The last case is the one where the classic formula computes 0/0.
    const Case cases[] = {{0.0f, 10.0f, 3.0f}, {9.9f, 10.0f, 5.0f}, {5.0f, 5.0f, 0.0f}};
    for (const Case& c : cases) {
        float velocity = c.velocity;
        EXPECT_EQ(Mathf::SmoothDamp(c.current, c.target, velocity, 1.0f, kNoLimit, 0.0f), c.current);
        EXPECT_EQ(velocity, c.velocity);
        velocity = c.velocity;
        EXPECT_EQ(Mathf::SmoothDampAngle(c.current, c.target, velocity, 1.0f, kNoLimit, 0.0f), c.current);
        EXPECT_EQ(velocity, c.velocity);
    }
}

TEST(ScalarSmoothDamp, RepeatedStepsSettleOnTheTargetWithoutPassingIt) {
    float value = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, kNoLimit, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f) << frame;
    }
    EXPECT_NEAR(value, 10.0f, 1e-4f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);
}

TEST(AngleSmoothDamp, HeadsForTheNearestEquivalentOfTheTarget) {
    float velocity = 0.0f;
    // 350 → 10 goes up through 360 (as towards 370), not down through 180.
    float result = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 1.0f, kNoLimit, 0.1f);
    EXPECT_EQ(result, 350.345276f);
    EXPECT_EQ(velocity, 6.55157709f);
    velocity = 0.0f;
    EXPECT_LT(Mathf::SmoothDampAngle(10.0f, 350.0f, velocity, 1.0f, kNoLimit, 0.1f), 10.0f);
    EXPECT_LT(velocity, 0.0f);
}

TEST(VectorSmoothDamp, OneStepMatchesTheHandComputedValuesExactly) {
    struct Case {
        Vector3 current;
        Vector3 target;
        Vector3 velocity;
        float smoothTime;
        float maxSpeed;
        Vector3 result;
        Vector3 newVelocity;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f},
         {3.0f, 4.0f, 0.0f},
         {0.0f, 0.0f, 0.0f},
         1.0f,
         kNoLimit,
         {0.0517904758f, 0.0690536499f, 0.0f},
         {0.982736588f, 1.31031549f, 0.0f}},
        // The limit applies to the length of the offset (5 → 1 along (0.6, 0.8)), not per component.
        {{0.0f, 0.0f, 0.0f},
         {3.0f, 4.0f, 0.0f},
         {0.0f, 0.0f, 0.0f},
         1.0f,
         1.0f,
         {0.0103580356f, 0.0138107538f, 0.0f},
         {0.196547315f, 0.262063116f, 0.0f}},
        // At the target and moving: the vector guard needs a positive dot product, so unlike the scalar one it
        // does not fire here and the drift is damped.
        {{1.0f, 2.0f, 3.0f},
         {1.0f, 2.0f, 3.0f},
         {1.0f, 0.0f, 0.0f},
         0.5f,
         kNoLimit,
         {1.06703126f, 2.0f, 3.0f},
         {0.402187914f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Vector3 velocity = c.velocity;
        Vector3 result = Vector3::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, 0.1f);
        EXPECT_TRUE(result.Equals(c.result)) << result.ToString(9);
        EXPECT_TRUE(velocity.Equals(c.newVelocity)) << velocity.ToString(9);

        Vector2 velocity2 = c.velocity.XY();
        Vector2 result2 = Vector2::SmoothDamp(c.current.XY(), c.target.XY(), velocity2, c.smoothTime, c.maxSpeed, 0.1f);
        EXPECT_TRUE(result2.Equals(c.result.XY())) << result2.ToString(9);
        EXPECT_TRUE(velocity2.Equals(c.newVelocity.XY())) << velocity2.ToString(9);
    }
}

TEST(VectorSmoothDamp, PassingTheOriginalTargetStopsOnItWithZeroVelocity) {
    Vector3 velocity(5.0f, 0.0f, 5.0f);
    Vector3 result = Vector3::SmoothDamp({9.9f, 0.0f, 9.9f}, {10.0f, 0.0f, 10.0f}, velocity, 1.0f, kNoLimit, 0.1f);
    EXPECT_TRUE(result.Equals({10.0f, 0.0f, 10.0f}));
    EXPECT_TRUE(velocity.Equals(Vector3::Zero()));

    // With a speed limit the goal is moved closer, but the guard still compares against the requested target:
    // a step that passes the moved goal but not the target goes on.
    velocity = {50.0f, 0.0f, 0.0f};
    result = Vector3::SmoothDamp(Vector3::Zero(), {100.0f, 0.0f, 0.0f}, velocity, 1.0f, 1.0f, 0.1f);
    EXPECT_GT(result.x, 1.0f);
    EXPECT_LT(result.x, 100.0f);
    EXPECT_GT(velocity.x, 0.0f);

    Vector2 velocity2(5.0f, 0.0f);
    EXPECT_TRUE(
        Vector2::SmoothDamp({9.9f, 0.0f}, {10.0f, 0.0f}, velocity2, 1.0f, kNoLimit, 0.1f).Equals({10.0f, 0.0f}));
    EXPECT_TRUE(velocity2.Equals(Vector2::Zero()));
}

TEST(VectorSmoothDamp, AZeroTimeStepReturnsTheCurrentValueAndKeepsTheVelocity) {
    const Vector3 current(0.1f, 0.2f, 0.3f);
    Vector3 velocity(1.0f, -2.0f, 3.0f);
    EXPECT_TRUE(Vector3::SmoothDamp(current, {5.0f, 5.0f, 5.0f}, velocity, 0.3f, 2.0f, 0.0f).Equals(current));
    EXPECT_TRUE(velocity.Equals({1.0f, -2.0f, 3.0f}));
    Vector2 velocity2(1.0f, -2.0f);
    EXPECT_TRUE(Vector2::SmoothDamp(current.XY(), {5.0f, 5.0f}, velocity2, 0.3f, 2.0f, 0.0f).Equals(current.XY()));
    EXPECT_TRUE(velocity2.Equals({1.0f, -2.0f}));
}

TEST(VectorSmoothDamp, ACameraFollowingAStillTargetArrivesWithoutPassingIt) {
    const Vector3 goal(0.0f, 9.1f, -7.5f);
    Vector3 position(4.0f, 2.0f, 1.0f);
    Vector3 velocity;
    const float startDistance = Vector3::Distance(position, goal);
    for (int frame = 0; frame < 300; ++frame) {
        position = Vector3::SmoothDamp(position, goal, velocity, 0.3f, kNoLimit, 1.0f / 60.0f);
        ASSERT_LE(Vector3::Distance(position, goal), startDistance) << frame;
    }
    EXPECT_TRUE(position == goal) << position.ToString(6);
}

}  // namespace
