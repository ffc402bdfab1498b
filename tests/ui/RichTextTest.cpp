/*
 * Parses small pieces of tagged text and checks the two results: the visible text with its tags
 * taken out, and the runs that carry one style each. The number of runs matters as much as their
 * content, since a tag that changes nothing must not split the text. Sizes are worked out against
 * the label size passed to Parse, so expected values depend on that argument. Malformed tags are
 * checked as well, because they must stay visible to the reader of the label.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"

using engine::Color;
using engine::RichText;

namespace {

// One run as a test spells it: its text and the style bits that matter for the case.
struct RunView {
    std::string text;
    bool bold;
    bool italic;
    bool underline;
    float size;
};

// Copies the text of each run into its own string, so the result does not depend on the parsed
// object staying alive.
std::vector<RunView> Views(const RichText& rich) {
    std::vector<RunView> out;
    for (const RichText::Run& r : rich.Runs())
        out.push_back({std::string(rich.RunText(r)), r.bold, r.italic, r.underline, r.size});
    return out;
}

}  // namespace

TEST(RichTextTags, FaceTagsSplitTheTextIntoRunsAndNestedTagsCombine) {
    RichText rich;
    // Each tag changes the style between two letters, so five letters give five runs. Only "c"
    // lies inside both tags and must have both styles.
    rich.Parse("a<b>b<i>c</i></b><u>d</u>e", 20.0f);
    EXPECT_EQ(rich.PlainText(), "abcde");
    std::vector<RunView> runs = Views(rich);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[1].italic);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_TRUE(runs[2].italic);
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_TRUE(runs[3].underline);
    EXPECT_FALSE(runs[3].bold);
    EXPECT_EQ(runs[4].text, "e");
    EXPECT_FALSE(runs[4].underline);
}

TEST(RichTextTags, SizesAreAbsoluteOrRelativeToTheLabelsOwnSizeAndDoNotCompoundWhenNested) {
    struct Case {
        const char* source;
        float expected;
    };
    // The label size is 40, and relative forms count from it: 150% is 60 and 0.5em is 20. -80
    // would give -40 and stops at zero. The nested rows show that the inner tag still counts from
    // 40: two +8 tags give 48, not 56, and two 50% tags give 20, not 10.
    const Case cases[] = {
        {"<size=50>x</size>", 50.0f},
        {"<size=50px>x</size>", 50.0f},
        {"<size=+8>x</size>", 48.0f},
        {"<size=-8>x</size>", 32.0f},
        {"<size=150%>x</size>", 60.0f},
        {"<size=0.5em>x</size>", 20.0f},
        {"<size=-80>x</size>", 0.0f},
        {"<size=+8><size=+8>x</size></size>", 48.0f},
        {"<size=50%><size=50%>x</size></size>", 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RichText rich;
        rich.Parse(c.source, 40.0f);
        ASSERT_EQ(rich.Runs().size(), 1u);
        EXPECT_FLOAT_EQ(rich.Runs()[0].size, c.expected);
    }
}

TEST(RichTextTags, ClosingASizeReturnsToTheOneOutsideIt) {
    RichText rich;
    // Open sizes behave as a stack: closing 30 brings back 10, and closing 10 brings back the
    // label's 20.
    rich.Parse("a<size=10>b<size=30>c</size>d</size>e", 20.0f);
    std::vector<RunView> runs = Views(rich);
    ASSERT_EQ(runs.size(), 5u);
    const float expected[] = {20, 10, 30, 10, 20};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(runs[static_cast<std::size_t>(i)].size, expected[i]) << runs[static_cast<std::size_t>(i)].text;
}

TEST(RichTextTags, ColoursComeInHexFormsNamesAndQuotesAndCloseToTheOuterColour) {
    RichText rich;
    // The form <#00FF0080> needs no "color=" and is still closed by </color>. Its last two digits
    // are the alpha, 0x80 = 128 of 255. After the outermost close the run has no colour of its
    // own, which is what hasColor reports.
    rich.Parse("<color=#FF0000>r<color=\"blue\">b</color><#00FF0080>g</color></color>n", 20.0f);
    EXPECT_EQ(rich.PlainText(), "rbgn");
    const auto& runs = rich.Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].hasColor);
    EXPECT_TRUE(runs[0].color.Equals(Color(1, 0, 0, 1)));
    EXPECT_TRUE(runs[1].color.Equals(Color(0, 0, 1, 1)));
    EXPECT_NEAR(runs[2].color.g, 1.0f, 1e-6f);
    EXPECT_NEAR(runs[2].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(runs[3].hasColor);
}

TEST(RichTextTags, ColourValuesReadInEveryWrittenFormAndRejectTheRest) {
    struct Case {
        const char* value;
        bool reads;
        Color expected;
    };
    // Short forms double each digit, so #F80 is FF 88 00, and 0x88 is 136. Four digits are read
    // with alpha last: #FF80 is FF FF 88 00, a fully transparent colour. Five digits match no
    // form, and names must match whole, in upper or lower case.
    const Case cases[] = {
        {"#FF8000", true, Color(1, 128.0f / 255, 0, 1)},
        {"#ff800080", true, Color(1, 128.0f / 255, 0, 128.0f / 255)},
        {"#F80", true, Color(1, 136.0f / 255, 0, 1)},
        {"#F808", true, Color(1, 136.0f / 255, 0, 136.0f / 255)},
        {"RED", true, Color(1, 0, 0, 1)},
        {"'white'", true, Color(1, 1, 1, 1)},
        {"#FF80", true, Color(1, 1, 136.0f / 255, 0)},
        {"#GG0000", false, Color()},
        {"#12345", false, Color()},
        {"reddish", false, Color()},
        {"", false, Color()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A start value that no row expects shows whether a failed read left the output alone.
        Color out(0.25f, 0.25f, 0.25f, 0.25f);
        EXPECT_EQ(RichText::ParseColor(c.value, out), c.reads);
        if (c.reads)
            EXPECT_TRUE(out == c.expected) << out;
        else
            EXPECT_TRUE(out.Equals(Color(0.25f, 0.25f, 0.25f, 0.25f)));
    }
}

TEST(RichTextTags, UnknownTagsAndTagsWithBadValuesStayInTheTextAsWritten) {
    // The two lists pair up by index and must stay equally long, since the loop takes its count
    // from this one.
    const char* sources[] = {
        "a <wave>b</wave>", "<size=big>x</size>", "<color=#12>x</color>", "<align=middle>x", "2 < 3 > 1", "a<b", "<>",
        "<pos=far>x",
    };
    // With a bad value only the opening tag stays. Its closing tag is a known one with nothing
    // open, so it is dropped: "<size=big>x</size>" shows as "<size=big>x". The unknown wave tag
    // keeps both ends.
    const char* visible[] = {
        "a <wave>b</wave>", "<size=big>x", "<color=#12>x", "<align=middle>x", "2 < 3 > 1", "a<b", "<>", "<pos=far>x",
    };
    for (std::size_t i = 0; i < std::size(sources); ++i) {
        SCOPED_TRACE(sources[i]);
        RichText rich;
        rich.Parse(sources[i], 20.0f);
        EXPECT_EQ(rich.PlainText(), visible[i]);
    }
}

TEST(RichTextTags, ClosingTagsWithNothingOpenAreDroppedAndTagNamesIgnoreCase) {
    RichText rich;
    // The stray </b> at the start and </color> at the end must leave neither text nor an extra
    // run, so only the plain "a" and the bold "b" remain.
    rich.Parse("</b>a<B>b</B></color>", 20.0f);
    EXPECT_EQ(rich.PlainText(), "ab");
    ASSERT_EQ(rich.Runs().size(), 2u);
    EXPECT_TRUE(rich.Runs()[1].bold);
}

TEST(RichTextTags, NoparseShowsTagsLiterallyAndParsingCanBeTurnedOff) {
    RichText rich;
    // Inside noparse the bold tags are ordinary characters, so they form one plain run. Only the
    // pair after it has an effect.
    rich.Parse("<noparse><b>x</b></noparse><b>y</b>", 20.0f);
    EXPECT_EQ(rich.PlainText(), "<b>x</b>y");
    ASSERT_EQ(rich.Runs().size(), 2u);
    EXPECT_FALSE(rich.Runs()[0].bold);
    EXPECT_TRUE(rich.Runs()[1].bold);

    // The same object is parsed again, so the new result must replace the old one and not add to
    // it.
    rich.Parse("<b>y</b>", 20.0f, false);
    EXPECT_EQ(rich.PlainText(), "<b>y</b>");
}

TEST(RichTextTags, TagsWrittenTheWayTheWrapperHelpersWriteThemParseBackToTheirStyle) {
    // Bold, italic, underline, colour, the four size forms, sub- and superscript, line feed and tab.
    RichText rich;
    // The sizes count from 20: +4 gives 24, -4 gives 16 and 50% gives 10.
    rich.Parse(
        "<b>1</b><i>2</i><u>3</u><color=#0000FF>4</color><size=12>5</size><size=+4>6</size>"
        "<size=-4>7</size><size=50%>8</size><sub>9</sub><sup>0</sup>\n\t",
        20.0f);
    EXPECT_EQ(rich.PlainText(), "1234567890\n\t");
    const auto& r = rich.Runs();
    // The line feed and tab come after </sup> and may form a run of their own, hence at least ten.
    ASSERT_GE(r.size(), 10u);
    EXPECT_TRUE(r[0].bold);
    EXPECT_TRUE(r[1].italic);
    EXPECT_TRUE(r[2].underline);
    EXPECT_TRUE(r[3].hasColor);
    EXPECT_FLOAT_EQ(r[4].size, 12.0f);
    EXPECT_FLOAT_EQ(r[5].size, 24.0f);
    EXPECT_FLOAT_EQ(r[6].size, 16.0f);
    EXPECT_FLOAT_EQ(r[7].size, 10.0f);
    // For sub- and superscript only the direction is fixed: both smaller than the label, one
    // shifted below the baseline and one above. The exact amounts can be tuned without touching
    // this test.
    EXPECT_LT(r[8].size, 20.0f);
    EXPECT_LT(r[8].baselineShift, 0.0f);
    EXPECT_LT(r[9].size, 20.0f);
    EXPECT_GT(r[9].baselineShift, 0.0f);
}

TEST(RichTextTags, AlignPositionAndLineBreakTagsMarkTheRunsThatFollow) {
    RichText rich;
    rich.Parse("a<align=right>b</align><pos=50%>c<br>d", 20.0f);
    EXPECT_EQ(rich.PlainText(), "abc\nd");
    const auto& r = rich.Runs();
    // <br> becomes a line feed inside the current run and starts no new one, so "c" and "d" stay
    // together. The position belongs to that run as a whole.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].align, RichText::Align::Default);
    EXPECT_EQ(r[1].align, RichText::Align::Right);
    EXPECT_TRUE(r[2].hasPosition);
    EXPECT_TRUE(r[2].positionInPercent);
    EXPECT_FLOAT_EQ(r[2].position, 50.0f);
    EXPECT_EQ(rich.RunText(r[2]), "c\nd");
}

TEST(RichTextTags, TheLabelsOwnFaceStaysUnderClosingTags) {
    RichText rich;
    // The fourth argument makes the label itself bold. </b> closes only what a tag opened, so the
    // text stays bold and in a single run.
    rich.Parse("a</b>b", 20.0f, true, true, false);
    ASSERT_EQ(rich.Runs().size(), 1u);
    EXPECT_TRUE(rich.Runs()[0].bold);
}
