#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// Text with inline style tags, parsed into the visible text and runs of equal style.
///
/// Known tags: `<b>`, `<i>`, `<u>`, `<s>` (strike-through), `<sub>`, `<sup>`, `<color=#RRGGBB>` (also `#RGB`,
/// `#RRGGBBAA`, `#RGBA`, a quoted value, a colour name, or the short form `<#RRGGBB>`), `<size=N>` (absolute, in
/// canvas units; `Npx` too), `<size=+N>` / `<size=-N>` (relative to the label's own size, so they do not add up
/// when nested), `<size=N%>` and `<size=Nem>` (fractions of the label's own size), `<align=left|center|right>`,
/// `<pos=N>` / `<pos=N%>` (the next character starts N units, or N percent of the width, from the left edge),
/// `<br>` (a line break) and `<noparse>` ... `</noparse>` (tags inside are shown as written). Each opening tag
/// is closed by `</name>`, which undoes the innermost tag of that name; a closing tag with nothing open is
/// dropped. Tag names are not case-sensitive. A tag that is not known, or whose value does not read, stays in
/// the text as written, so a label never loses characters to a typo.
class RichText {
public:
    /// A horizontal alignment asked for by an `<align>` tag.
    enum class Align { Default, Left, Center, Right };

    /// A stretch of the visible text drawn in one style.
    struct Run {
        /// First byte in PlainText().
        int start = 0;
        /// Length in bytes.
        int length = 0;
        /// Bold face.
        bool bold = false;
        /// Italic face.
        bool italic = false;
        /// A line under the run.
        bool underline = false;
        /// A line through the run.
        bool strikethrough = false;
        /// True when a `<color>` tag sets the colour; otherwise the label's colour applies.
        bool hasColor = false;
        /// The tag's colour (valid when hasColor).
        Color color;
        /// Font size in canvas units.
        float size = 0;
        /// The alignment in force where the run starts.
        Align align = Align::Default;
        /// How far the run sits above the baseline (negative below), in canvas units.
        float baselineShift = 0;
        /// True when a `<pos>` tag moves the pen before this run.
        bool hasPosition = false;
        /// Where the pen moves to: canvas units, or percent of the width when positionInPercent.
        float position = 0;
        /// The position counts in percent of the label's width.
        bool positionInPercent = false;
    };

    /// Parses `source` for a label of font size `baseSize` whose own face is bold and/or italic (tags add to
    /// it); with `parseTags` false the text is taken literally. Replaces everything parsed before.
    void Parse(std::string_view source, float baseSize, bool parseTags = true, bool bold = false, bool italic = false);

    /// The visible text (tags removed), UTF-8.
    const std::string& PlainText() const { return plain; }
    /// The runs in text order; together they cover PlainText() exactly.
    const std::vector<Run>& Runs() const { return runs; }
    /// The visible characters of one run.
    std::string_view RunText(const Run& run) const {
        return std::string_view(plain).substr(static_cast<std::size_t>(run.start),
                                              static_cast<std::size_t>(run.length));
    }

    /// Reads a colour value as the `<color>` tag takes it ("#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a name);
    /// false (and `out` unchanged) when it is none of these.
    static bool ParseColor(std::string_view value, Color& out);

private:
    std::string plain;
    std::vector<Run> runs;
};

}  // namespace engine
