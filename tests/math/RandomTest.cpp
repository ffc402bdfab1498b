/*
 * Checks RandomGenerator at its limits and in bulk, then the shared Random against a local
 * generator with the same seed. The limits are reached by setting a state whose next raw draw is
 * known, since all ones or all zeros would hardly turn up by chance. The bulk tests start from
 * fixed seeds, so their outcome repeats from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/math/Random.h"
#include "engine/math/RandomGenerator.h"

namespace {

using engine::Quaternion;
using engine::Random;
using engine::RandomGenerator;
using engine::Vector2;
using engine::Vector3;

constexpr int kDraws = 20000;

// States whose next raw draw is all ones or all zeros. With s0 = 0 the next word is s3 ^ (s3 >> 19), and
// y ^ (y >> 19) = v is solved by y = v ^ (v >> 19).
RandomGenerator GeneratorAboutToDraw(std::uint32_t raw) {
    RandomGenerator generator;
    // For all ones, raw >> 19 is 0x1FFF and the last word becomes 0xFFFFE000; shifting that by 19
    // gives 0x1FFF again, and the xor restores all ones. The 1 and 2 keep the state from being all
    // zero when raw is 0, because SetState would replace such a state.
    generator.SetState({0u, 1u, 2u, raw ^ (raw >> 19)});
    return generator;
}

TEST(RandomIntRange, TheUpperBoundIsNeverDrawnAndEveryOtherValueIs) {
    struct Case {
        int min;
        int max;
        int lowest;
        int highest;
    };
    const Case cases[] = {
        {0, 10, 0, 9},
        {-5, 5, -5, 4},
        {3, 4, 3, 3},
        // Swapped bounds draw from [max, min): still exclusive of the larger one.
        {10, 0, 0, 9},
        {-1, -4, -4, -2},
    };
    RandomGenerator generator(1234);
    for (const Case& c : cases) {
        std::array<int, 10> counts{};
        for (int i = 0; i < kDraws; ++i) {
            int value = generator.Range(c.min, c.max);
            // These stop the test at once, because a value out of range would index outside
            // counts.
            ASSERT_GE(value, c.lowest) << c.min << ".." << c.max;
            ASSERT_LE(value, c.highest) << c.min << ".." << c.max;
            ++counts[static_cast<std::size_t>(value - c.lowest)];
        }
        // Every value turns up, in roughly equal numbers.
        const int span = c.highest - c.lowest + 1;
        for (int v = 0; v < span; ++v) {
            // With 10 possible values each is expected 2000 times, give or take 200; chance alone
            // moves a count by about 42.
            EXPECT_NEAR(counts[static_cast<std::size_t>(v)], kDraws / span, kDraws / span / 10) << c.min << " " << v;
        }
    }
}

TEST(RandomIntRange, EqualBoundsGiveThatValueAndTheExtremesStayInRange) {
    RandomGenerator generator(7);
    EXPECT_EQ(generator.Range(5, 5), 5);
    EXPECT_EQ(generator.Range(-3, -3), -3);
    for (int i = 0; i < 1000; ++i) {
        int value = generator.Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(value, INT32_MAX);
    }
    EXPECT_EQ(GeneratorAboutToDraw(0xFFFFFFFFu).Range(0, 10), 9);
    EXPECT_EQ(GeneratorAboutToDraw(0xFFFFFFFFu).Range(10, 0), 9);
    EXPECT_EQ(GeneratorAboutToDraw(0u).Range(0, 10), 0);
    // The span of 4294967295 does not fit in an int, yet the largest draw must still land one
    // below the upper bound.
    EXPECT_EQ(GeneratorAboutToDraw(0xFFFFFFFFu).Range(INT32_MIN, INT32_MAX), INT32_MAX - 1);
}

TEST(RandomFloatRange, BothBoundsAreIncludedAndSwappedBoundsWork) {
    EXPECT_EQ(GeneratorAboutToDraw(0xFFFFFFFFu).Value(), 1.0f);
    EXPECT_EQ(GeneratorAboutToDraw(0u).Value(), 0.0f);
    EXPECT_EQ(GeneratorAboutToDraw(0xFFFFFFFFu).Range(-3.5f, 7.25f), 7.25f);
    EXPECT_EQ(GeneratorAboutToDraw(0u).Range(-3.5f, 7.25f), -3.5f);
    // The largest draw gives the larger bound whichever way round the arguments are.
    EXPECT_EQ(GeneratorAboutToDraw(0xFFFFFFFFu).Range(7.25f, -3.5f), 7.25f);
    EXPECT_EQ(GeneratorAboutToDraw(0u).Range(7.25f, -3.5f), -3.5f);
    // The widest range does not overflow into infinity.
    EXPECT_EQ(GeneratorAboutToDraw(0xFFFFFFFFu).Range(-3e38f, 3e38f), 3e38f);

    RandomGenerator generator(99);
    // Both start at the far end so that the draws have to move them. Spread over 0.05, 20000 draws
    // lie about 2.5e-6 apart, well within the margins checked below.
    float lowest = 1.0f;
    float highest = 0.0f;
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        float value = generator.Range(0.95f, 1.0f);
        ASSERT_GE(value, 0.95f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        sum += generator.Value();
    }
    EXPECT_LT(lowest, 0.9501f);
    EXPECT_GT(highest, 0.9999f);
    // The mean of this many uniform values strays by only about 0.002.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_EQ(generator.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomPoints, PointsFallInsideOrOnTheirShapesAndSpreadOverThem) {
    RandomGenerator generator(5);
    Vector3 sphereSum;
    int outerHalf = 0;
    for (int i = 0; i < kDraws; ++i) {
        Vector3 inside = generator.InsideUnitSphere();
        ASSERT_LE(inside.SqrMagnitude(), 1.0f);
        sphereSum += inside;
        // Uniform in volume: 7/8 of the points lie beyond radius 1/2.
        outerHalf += inside.SqrMagnitude() > 0.25f ? 1 : 0;

        Vector3 on = generator.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-6f);

        Vector2 disc = generator.InsideUnitCircle();
        ASSERT_LE(disc.SqrMagnitude(), 1.0f);

        Quaternion q = generator.RotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Evenly spread points cancel out, so their average lies close to the centre; a lopsided shape
    // would pull it away.
    EXPECT_LT((sphereSum / static_cast<float>(kDraws)).Magnitude(), 0.02f);
    EXPECT_NEAR(outerHalf / static_cast<double>(kDraws), 0.875, 0.01);
}

TEST(RandomSequence, TheSameSeedGivesTheSameSequenceAndAStateResumesIt) {
    RandomGenerator a(42);
    RandomGenerator b(42);
    RandomGenerator c(43);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        std::uint32_t fromA = a.NextUInt();
        EXPECT_EQ(fromA, b.NextUInt());
        differences += fromA != c.NextUInt() ? 1 : 0;
    }
    EXPECT_GT(differences, 95);

    // Saved after 100 draws, which shows that a state resumes mid-sequence and not only from a
    // seed.
    RandomGenerator::State saved = a.GetState();
    float next = a.Value();
    a.SetState(saved);
    EXPECT_EQ(a.Value(), next);

    // An all-zero state would never move again; it is replaced by a working one.
    RandomGenerator stuck;
    stuck.SetState({});
    EXPECT_NE(stuck.GetState(), RandomGenerator::State{});
    EXPECT_NE(stuck.NextUInt(), stuck.NextUInt());
}

TEST(RandomShared, TheSharedGeneratorIsReseededAndResumedLikeALocalOne) {
    // The shared generator outlives this test, so its state is put back at the end.
    const RandomGenerator::State before = Random::GetState();
    Random::InitState(2024);
    RandomGenerator local(2024);
    // Both sides make the same calls in the same order, because one extra draw on either side
    // would shift the comparisons after it.
    EXPECT_EQ(Random::Range(0, 1000), local.Range(0, 1000));
    EXPECT_EQ(Random::Value(), local.Value());
    EXPECT_TRUE(Random::InsideUnitSphere().Equals(local.InsideUnitSphere()));
    EXPECT_TRUE(Random::OnUnitSphere().Equals(local.OnUnitSphere()));
    EXPECT_TRUE(Random::InsideUnitCircle().Equals(local.InsideUnitCircle()));
    EXPECT_TRUE(Random::RotationUniform().Equals(local.RotationUniform()));
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), local.Range(-1.0f, 1.0f));
    Random::SetState(before);
    EXPECT_EQ(Random::GetState(), before);
}

}  // namespace
