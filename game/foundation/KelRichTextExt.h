#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"

// The wrapping tags without an argument (member suffix, tag).
#define KEL_RICH_TEXT_TAGS(F) F(Bold, "b") F(Italic, "i") F(Underline, "u") F(Subscript, "sub") F(Superscript, "sup")

// The tags with an argument (member suffix, tag, text before the argument, text after it).
#define KEL_RICH_TEXT_VALUE_TAGS(F) \
    F(Size, "size", "", "")         \
    F(SizeIncrement, "size", "+", "") F(SizeDecrement, "size", "-", "") F(SizePercent, "size", "", "%")

#define KEL_RICH_TEXT_TAG(Name, tag)                    \
    static std::string To##Name(std::string_view src) { \
        return Wrap(src, tag, "", "", "", false);       \
    }
#define KEL_RICH_TEXT_VALUE_TAG(Name, tag, before, after)                       \
    static std::string To##Name(std::string_view src, float value) {            \
        return Wrap(src, tag, before, NumberText(value), after);                \
    }                                                                           \
    static std::string To##Name(std::string_view src, int value) {              \
        return Wrap(src, tag, before, std::to_string(value), after);            \
    }                                                                           \
    static std::string To##Name(std::string_view src, std::string_view value) { \
        return Wrap(src, tag, before, value, after);                            \
    }

/// Wrappers in the rich-text renderer's tags: each returns src inside the tag.
///
/// `ToBold`, `ToItalic`, `ToUnderline`, `ToSubscript`, `ToSuperscript` wrap in <b>, <i>, <u>, <sub>, <sup>.
/// `ToSize`, `ToSizeIncrement`, `ToSizeDecrement` and `ToSizePercent` take a float, an int or a text argument
/// and give <size=V>, <size=+V>, <size=-V> and <size=V%>; numbers are written in their default text form
/// (shortest round-trip digits, no forced decimal point: 1.5, 12, 1E+20).
class KelRichTextExt {
public:
    /// Holds only static members.
    KelRichTextExt() = delete;

    KEL_RICH_TEXT_TAGS(KEL_RICH_TEXT_TAG)
    KEL_RICH_TEXT_VALUE_TAGS(KEL_RICH_TEXT_VALUE_TAG)

    /// "<color=#RRGGBB>" + src + "</color>": the colour's channels as bytes in upper-case hexadecimal, alpha
    /// left out.
    static std::string ToColor(std::string_view src, engine::Color value);
    /// "<color=" + value + ">" + src + "</color>".
    static std::string ToColor(std::string_view src, std::string_view value) {
        return Wrap(src, "color", "", value, "");
    }
    /// "<pos=V>" + src + "</pos>" with the number in its default text form.
    static std::string ToPosition(std::string_view src, float value) {
        return Wrap(src, "pos", "", NumberText(value), "");
    }
    /// "<pos=" + value + ">" + src + "</pos>".
    static std::string ToPosition(std::string_view src, std::string_view value) {
        return Wrap(src, "pos", "", value, "");
    }
    /// src followed by a line feed.
    static std::string ToLineFeed(std::string_view src) { return std::string(src) + '\n'; }
    /// src followed by a tab.
    static std::string ToTab(std::string_view src) { return std::string(src) + '\t'; }

    /// The default text form of a float: its shortest round-trip digits, an exponent past 7 integer digits or
    /// below 0.0001, and no decimal point for whole numbers.
    static std::string NumberText(float value);

private:
    // "<tag" + ("=" + before + value + after when value is given) + ">" + src + "</tag>".
    static std::string Wrap(std::string_view src, std::string_view tag, std::string_view before, std::string_view value,
                            std::string_view after, bool hasValue = true);
};

#undef KEL_RICH_TEXT_TAG
#undef KEL_RICH_TEXT_VALUE_TAG
