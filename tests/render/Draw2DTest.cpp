/*
 * Checks text measurement and the drawing calls while no renderer is active. Measuring needs only
 * a font, read from a file or built in, whereas drawing calls are dropped. The font directory is a
 * static setting, so the case that changes it also puts the default back.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/render/UiFontFiles.h"

namespace {

using engine::Draw2D;
using engine::FontStyle;

TEST(Draw2DTest, TextIsMeasuredWithoutARendererAndScalesWithItsSize) {
    ASSERT_FALSE(Draw2D::Drawing());
    const engine::Vector2 small = Draw2D::MeasureText("Level 12", 20, FontStyle::Regular);
    const engine::Vector2 large = Draw2D::MeasureText("Level 12", 40, FontStyle::Regular);
    EXPECT_GT(small.x, 40.0f);
    EXPECT_FLOAT_EQ(small.y, 20.0f);
    // Width is proportional to size, so going from 20 to 40 doubles it; advances rounded to whole
    // pixels at each size could miss this tolerance.
    EXPECT_NEAR(large.x, 2.0f * small.x, 1e-3f);
    EXPECT_FLOAT_EQ(Draw2D::LineHeight(40), 40.0f);
    EXPECT_GT(Draw2D::MeasureText("Level 12", 20, FontStyle::Bold).x, small.x) << "bold is wider";
    // Three characters on both sides, so the difference must come from the widths of the letters
    // and not from their number.
    EXPECT_GT(Draw2D::MeasureText("WWW", 20, FontStyle::Regular).x,
              Draw2D::MeasureText("iii", 20, FontStyle::Regular).x);
    EXPECT_FLOAT_EQ(Draw2D::MeasureText("", 20, FontStyle::Regular).x, 0.0f);
    // Characters outside ASCII have to pass through the measurement as well.
    EXPECT_GT(Draw2D::MeasureText("Größe ♥", 20, FontStyle::Italic).x, 0.0f);
}

TEST(Draw2DTest, DrawingWithoutARendererIsIgnored) {
    const engine::Vector2 corners[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    Draw2D::Rect({0, 0, 10, 10}, engine::Color::White());
    Draw2D::Quad(corners, engine::Color::White());
    Draw2D::Line({0, 0}, {5, 5}, engine::Color::White(), 2);
    Draw2D::Circle({5, 5}, 3, engine::Color::White());
    Draw2D::Text({0, 10}, "hi", 16, FontStyle::Regular, engine::Color::White());
    // Clips are pushed and popped in pairs even when nothing is drawn.
    Draw2D::PushClip({0, 0, 5, 5});
    Draw2D::PopClip();
    EXPECT_FALSE(Draw2D::Drawing());
}

TEST(Draw2DTest, AMissingFontFileIsNamedAndTextFallsBackToTheBuiltInFont) {
    engine::LogCapture log;
    // The new directory must take effect on the next measurement, even if a bold font was loaded
    // before.
    engine::UiFontFiles::SetDirectory("/nonexistent/fonts");
    const engine::Vector2 size = Draw2D::MeasureText("Score 3", 30, FontStyle::Bold);
    engine::UiFontFiles::SetDirectory(engine::UiFontFiles::kDefaultDirectory);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent/fonts/DejaVuSans-Bold.ttf"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "built-in fallback font"));
    EXPECT_GT(size.x, 0.0f);
    // The fallback font keeps the rule that a line is as high as the text size.
    EXPECT_FLOAT_EQ(size.y, 30.0f);
    // Drops the expected errors, so that the count below covers only the measurement made after
    // the directory was restored.
    log.Clear();
    EXPECT_GT(Draw2D::MeasureText("Score 3", 30, FontStyle::Bold).x, 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the system fonts are back";
}

}  // namespace
