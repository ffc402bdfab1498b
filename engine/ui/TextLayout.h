#pragma once

#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/ui/RichText.h"

namespace engine {

/// The lines of a parsed rich text, broken to a width and aligned, as positioned pieces ready to draw.
///
/// Building measures text (Draw2D::MeasureText) and allocates; a label builds once per change of its text or
/// box and then draws from the pieces every frame. Coordinates are canvas units from the top-left corner of
/// the text block, y growing downwards.
class TextLayout {
public:
    /// A part of one run on one line.
    struct Piece {
        /// Index of the run in the parsed text.
        int run = 0;
        /// First byte in the parsed text's PlainText().
        int start = 0;
        /// Length in bytes.
        int length = 0;
        /// Left edge, from the left of the block.
        float x = 0;
        /// Top of the piece's text box, from the top of the block.
        float y = 0;
        /// Measured width.
        float width = 0;
        /// Font size.
        float size = 0;
        /// The face to draw in.
        FontStyle style = FontStyle::Regular;
    };

    /// Lays out `text` in a box `width` units wide. With `wrap`, words that would cross the right edge start a
    /// new line; line breaks in the text always do. `alignX` places each line (0 left, 0.5 centre, 1 right)
    /// unless an `<align>` tag overrides it; `lineSpacing` multiplies the distance between lines; `baseSize` is
    /// the height of an empty line.
    void Build(const RichText& text, float width, bool wrap, float alignX, float lineSpacing, float baseSize);

    /// The pieces in text order.
    const std::vector<Piece>& Pieces() const { return pieces; }
    /// Number of lines.
    int LineCount() const { return lineCount; }
    /// Height of all lines together.
    float Height() const { return height; }
    /// Width of the widest line (without trailing spaces).
    float Width() const { return widest; }

    /// The face of a run.
    static FontStyle StyleOf(const RichText::Run& run);

private:
    std::vector<Piece> pieces;
    int lineCount = 0;
    float height = 0;
    float widest = 0;
};

}  // namespace engine
