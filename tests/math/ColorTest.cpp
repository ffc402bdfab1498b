/*
 * Checks float colours and their conversion to byte colours. Float colours may leave the range 0
 * to 1 during arithmetic; the limits are applied on conversion to bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace {

using engine::Color;
using engine::Color32;

TEST(Color, EqualityUsesTheVectorToleranceOverAllFourChannels) {
    EXPECT_TRUE(Color(1.0f, 0.5f, 0.25f, 1.0f) == Color(1.0f, 0.5f, 0.25f, 1.0f - 0.99e-5f));
    EXPECT_FALSE(Color(1.0f, 0.5f, 0.25f, 1.0f) == Color(1.0f, 0.5f, 0.25f, 1.0f - 1.01e-5f));
    // Each channel differs by less than 1e-5, but the combined distance is about 1.04e-5, so the
    // colours differ. The tolerance applies to the whole vector, not to each channel.
    EXPECT_FALSE(Color(0.0f, 0.0f, 0.0f, 0.0f) == Color(6e-6f, 6e-6f, 6e-6f, 0.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Color(nan, 0.0f, 0.0f, 0.0f) == Color(nan, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Color(1.0f, 0.0f, 0.0f).Equals(Color::Red()));
}

TEST(Color, LerpClampsTheFractionAndOperatorsWorkPerChannel) {
    const Color from(0.0f, 0.0f, 0.0f, 0.0f);
    const Color to(1.0f, 0.5f, 0.25f, 1.0f);
    EXPECT_TRUE(Color::Lerp(from, to, 0.5f).Equals({0.5f, 0.25f, 0.125f, 0.5f}));
    EXPECT_TRUE(Color::Lerp(from, to, 4.0f).Equals(to));
    EXPECT_TRUE(Color::LerpUnclamped(from, to, 2.0f).Equals({2.0f, 1.0f, 0.5f, 2.0f}));
    // Gray has an alpha of 1, so multiplying by it halves the colour channels and leaves alpha
    // alone.
    EXPECT_TRUE((to * Color::Gray()).Equals({0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_TRUE((to * 2.0f).Equals({2.0f, 1.0f, 0.5f, 2.0f}));
    EXPECT_TRUE((to - to).Equals(Color::Clear()));
    EXPECT_TRUE(to.WithAlpha(0.0f).Equals({1.0f, 0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(Color::Green().ToString(), "RGBA(0.000, 1.000, 0.000, 1.000)");
}

TEST(Color32, FloatChannelsAreClampedAndRoundedToTheNearestByte) {
    struct Case {
        float channel;
        std::uint8_t byte;
    };
    // 0.5 gives 127.5, which rounds up to 128, and 0.2 gives 51. NaN needs a defined result too,
    // and it is 0.
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 128},
        {0.2f, 51},
        {-1.0f, 0},
        {2.0f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color32(Color(c.channel, 0.0f, 0.0f, 1.0f)).r, c.byte) << c.channel;
    }
    const Color32 orange(255, 128, 0, 255);
    // Red sits in the highest byte and alpha in the lowest.
    EXPECT_EQ(orange.ToRgba(), 0xFF8000FFu);
    EXPECT_TRUE(Color32(orange.ToColor()) == orange);
    EXPECT_TRUE(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f) == Color32(128, 128, 128, 128));
}

}  // namespace
