/*
 * Checks where laid-out text ends up: line breaks, alignment, mixed sizes and position tags. Lay
 * parses the tagged text and builds a layout from it, and PieceAt finds a piece by the byte where
 * it starts in the visible text, so tags do not count but spaces and line feeds do. Expected
 * positions come from measuring the same strings with Draw2D, so they hold whatever the font's
 * real widths are. The last test goes through a Text label and checks its parsed text and
 * preferred size.
 */
#include <gtest/gtest.h>

#include "engine/render/Draw2D.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/ui/UiTestScene.h"

using engine::Draw2D;
using engine::FontStyle;
using engine::RichText;
using engine::TextLayout;

namespace {

float Width(const char* s, float size = 20.0f, FontStyle style = FontStyle::Regular) {
    return Draw2D::MeasureText(s, size, style).x;
}

// The parsed text ends with this call, so tests read only what the layout itself keeps. The label
// size is 20 throughout, which matches the default of Width.
TextLayout Lay(const char* source, float width, bool wrap, float alignX = 0.0f) {
    RichText rich;
    rich.Parse(source, 20.0f);
    TextLayout layout;
    layout.Build(rich, width, wrap, alignX, 1.0f, 20.0f);
    return layout;
}

// The left edge and top of the piece that starts with `start` bytes into the visible text.
const TextLayout::Piece* PieceAt(const TextLayout& layout, int start) {
    for (const TextLayout::Piece& p : layout.Pieces()) {
        if (p.start == start)
            return &p;
    }
    // No piece starts at this byte, for example because it lies in the middle of one.
    return nullptr;
}

}  // namespace

TEST(TextLayouts, WordsThatWouldCrossTheRightEdgeStartANewLine) {
    // Half a unit of slack keeps rounding from pushing "bbb" to the next line, while " ccc" is
    // still far too wide to fit.
    const float fits = Width("aaa") + Width(" ") + Width("bbb") + 0.5f;
    TextLayout layout = Lay("aaa bbb ccc", fits, true);
    ASSERT_EQ(layout.LineCount(), 2);
    // "ccc" starts at byte 8, and byte 7 is the space in front of it.
    const TextLayout::Piece* c = PieceAt(layout, 8);
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->x, 0.0f);
    EXPECT_FLOAT_EQ(c->y, Draw2D::LineHeight(20.0f));
    EXPECT_FLOAT_EQ(layout.Height(), 2 * Draw2D::LineHeight(20.0f));
    // The space before the broken word stays at the end of the first line and does not count for its width.
    ASSERT_NE(PieceAt(layout, 7), nullptr);
    EXPECT_FLOAT_EQ(PieceAt(layout, 7)->y, 0.0f);
    EXPECT_FLOAT_EQ(layout.Width(), Width("aaa") + Width(" ") + Width("bbb"));

    TextLayout unwrapped = Lay("aaa bbb ccc", fits, false);
    EXPECT_EQ(unwrapped.LineCount(), 1);
}

TEST(TextLayouts, AWordThatChangesStyleInTheMiddleStaysInOnePiece) {
    // One unit too narrow for the whole word. The bold half is a run of its own, and breaking at
    // runs instead of words could leave it behind on the first line.
    const float room = Width("aa") + Width(" ") + Width("bbbb") - 1.0f;
    TextLayout layout = Lay("aa <b>bb</b>bb", room, true);
    EXPECT_EQ(layout.LineCount(), 2);
    const TextLayout::Piece* bold = PieceAt(layout, 3);
    const TextLayout::Piece* rest = PieceAt(layout, 5);
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(rest, nullptr);
    EXPECT_FLOAT_EQ(bold->x, 0.0f);
    EXPECT_EQ(bold->style, FontStyle::Bold);
    EXPECT_FLOAT_EQ(rest->x, bold->width);
    EXPECT_FLOAT_EQ(rest->y, bold->y);
}

TEST(TextLayouts, LinesAreAlignedInTheBoxAndAnAlignTagMovesItsOwnLine) {
    const float box = 400.0f;
    TextLayout centred = Lay("ab\nabcd", box, true, 0.5f);
    ASSERT_EQ(centred.LineCount(), 2);
    // The spare room is split in two for each line by its own width, so the shorter line starts
    // further right. The second line starts at byte 3 because the line feed takes byte 2.
    EXPECT_FLOAT_EQ(PieceAt(centred, 0)->x, (box - Width("ab")) * 0.5f);
    EXPECT_FLOAT_EQ(PieceAt(centred, 3)->x, (box - Width("abcd")) * 0.5f);

    TextLayout mixed = Lay("ab\n<align=right>abcd", box, true, 0.0f);
    EXPECT_FLOAT_EQ(PieceAt(mixed, 0)->x, 0.0f);
    EXPECT_FLOAT_EQ(PieceAt(mixed, 3)->x, box - Width("abcd"));
}

TEST(TextLayouts, MixedSizesOnALineShareTheirBottomEdgeAndLineBreaksMakeEmptyLines) {
    // The visible text is "aB", two line feeds and "c", so "c" is at byte 4. The taller letter
    // fills the first line from the top, and the small one is pushed down by the difference
    // between the two line heights.
    TextLayout layout = Lay("a<size=40>B</size>\n\nc", 400.0f, false);
    ASSERT_EQ(layout.LineCount(), 3);
    const TextLayout::Piece* small = PieceAt(layout, 0);
    const TextLayout::Piece* big = PieceAt(layout, 1);
    EXPECT_FLOAT_EQ(big->y, 0.0f);
    EXPECT_FLOAT_EQ(small->y + Draw2D::LineHeight(20.0f), big->y + Draw2D::LineHeight(40.0f));
    const TextLayout::Piece* last = PieceAt(layout, 4);
    // The empty line is as high as a line of the size in force there.
    EXPECT_FLOAT_EQ(last->y, Draw2D::LineHeight(40.0f) + Draw2D::LineHeight(20.0f));
}

TEST(TextLayouts, APositionTagMovesThePenWithinTheLine) {
    TextLayout layout = Lay("a<pos=50%>b<pos=30>c", 400.0f, false);
    // 50% counts from the box width of 400. The plain 30 counts from the line's left edge and not
    // from the pen, so "c" lands to the left of "b".
    EXPECT_FLOAT_EQ(PieceAt(layout, 1)->x, 200.0f);
    EXPECT_FLOAT_EQ(PieceAt(layout, 2)->x, 30.0f);
}

TEST(TextLayouts, ALabelReparsesOnlyWhenItsTextChangesAndMeasuresItsPreferredSize) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    engine::GameObject* go = ui.ctx.Make("Label", canvas->GetGameObject());
    auto* label = go->AddComponent<engine::Text>();
    label->SetFontSize(20.0f);
    label->SetText("Level <b>6</b>");
    const RichText* parsed = &label->Parsed();
    EXPECT_EQ(parsed->PlainText(), "Level 6");
    // The address of the first run stands for the parse result: setting the same text again must
    // leave it unchanged.
    const auto* firstRun = parsed->Runs().data();
    label->SetText("Level <b>6</b>");
    EXPECT_EQ(label->Parsed().Runs().data(), firstRun);

    label->SetText("Level 7");
    EXPECT_EQ(label->Parsed().PlainText(), "Level 7");
    engine::Vector2 preferred = label->PreferredSize();
    EXPECT_FLOAT_EQ(preferred.x, Width("Level 7"));
    EXPECT_FLOAT_EQ(preferred.y, Draw2D::LineHeight(20.0f));

    // Switched off before the new text is set, so its tags stay visible.
    label->SetRichTextEnabled(false);
    label->SetText("<b>6</b>");
    EXPECT_EQ(label->Parsed().PlainText(), "<b>6</b>");
}
