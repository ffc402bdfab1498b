/*
 * Breaks parsed runs into lines in a single pass and records where each piece of text goes.
 * Characters are split into words, spaces and line breaks; word parts wait in a buffer until a
 * space, a break, a position tag or the end of the text shows the word is complete, and only then
 * is it placed or moved to a new line. Pieces get a provisional x as they are added, and closing a
 * line shifts them for alignment and sets their y, because line width and height are not known
 * earlier.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace engine {
namespace {

// Tolerance for a word that ends exactly on the right edge: measuring the same text twice may differ in
// the last bit, and such a word must not jump to the next line.
constexpr float kFitSlack = 0.01f;

// Lives for one Build call: it keeps references to the text and to the layout's own piece list,
// which it appends to in place. Run is meant to be called once, and the totals are read after it.
class LineBuilder {
public:
    LineBuilder(const RichText& text, std::vector<TextLayout::Piece>& pieces, float width, bool wrap, float alignX,
                float lineSpacing, float baseSize)
        : text(text),
          pieces(pieces),
          width(width),
          wrap(wrap),
          alignX(alignX),
          lineSpacing(lineSpacing),
          emptyLineSize(baseSize) {}

    void Run() {
        const auto& runs = text.Runs();
        for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
            const RichText::Run& run = runs[static_cast<std::size_t>(r)];
            if (run.hasPosition) {
                // The pending word belongs before the jump, so it is placed at the old x first.
                FlushWord();
                // A percentage is taken of the box: 25 in a box 200 wide gives x = 50. A jump
                // backwards is allowed, and later pieces may then overlap earlier ones.
                x = run.positionInPercent ? width * run.position / 100.0f : run.position;
                contentWidth = std::max(contentWidth, x);
            }
            std::string_view s = text.RunText(run);
            std::size_t i = 0;
            while (i < s.size()) {
                char c = s[i];
                if (c == '\n') {
                    FlushWord();
                    // A blank line has no piece to take its height from, so it uses the size of
                    // the run holding its break.
                    emptyLineSize = run.size;
                    EndLine();
                    wrapped = false;
                    ++i;
                    continue;
                }
                std::size_t j = i;
                if (c == ' ') {
                    while (j < s.size() && s[j] == ' ')
                        ++j;
                    FlushWord();
                    // Positions within the run become offsets into the whole plain text, which is
                    // what pieces store.
                    AddSpace(r, run, run.start + static_cast<int>(i), static_cast<int>(j - i));
                } else {
                    // Only spaces and newlines end a word; a tab or hyphen stays inside it.
                    while (j < s.size() && s[j] != ' ' && s[j] != '\n')
                        ++j;
                    AddWordPart(r, run, run.start + static_cast<int>(i), static_cast<int>(j - i));
                }
                i = j;
            }
            emptyLineSize = run.size;
        }
        FlushWord();
        // Text ending in a newline still gets its last, empty line, so "a\n" counts as two lines,
        // while empty text gives none.
        if (lineFirst < pieces.size() || endedWithBreak || (lines == 0 && !text.PlainText().empty()))
            EndLine();
    }

    int lines = 0;
    float top = 0;
    float widest = 0;

private:
    TextLayout::Piece MakePiece(int r, const RichText::Run& run, int start, int length) const {
        TextLayout::Piece p;
        p.run = r;
        p.start = start;
        p.length = length;
        p.size = run.size;
        p.style = TextLayout::StyleOf(run);
        // Measured with the same size and face the piece is drawn in, so that following pieces
        // start where this one ends.
        std::string_view s = std::string_view(text.PlainText())
                                 .substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
        p.width = Draw2D::MeasureText(s, run.size, p.style).x;
        return p;
    }

    // A word may change style in its middle ("<b>Sc</b>ore"); its parts stay together on one line.
    void AddWordPart(int r, const RichText::Run& run, int start, int length) {
        TextLayout::Piece p = MakePiece(r, run, start, length);
        wordWidth += p.width;
        word.push_back(p);
    }

    // Places the buffered word, first starting a new line if it does not fit. With width 100 and x
    // at 60, a word 45 wide wraps and one 40 wide stays. A word wider than the box stays where it
    // is when no word precedes it on the line, as a new line would not help.
    void FlushWord() {
        if (word.empty())
            return;
        if (wrap && x > 0 && x + wordWidth > width + kFitSlack && lineHasWord)
            Wrap();
        for (TextLayout::Piece& p : word) {
            p.x = x;
            x += p.width;
            pieces.push_back(p);
        }
        // Updated for words but not for spaces, which keeps trailing spaces out of the alignment
        // and the reported width.
        contentWidth = std::max(contentWidth, x);
        lineHasWord = true;
        endedWithBreak = false;
        word.clear();
        wordWidth = 0;
    }

    void AddSpace(int r, const RichText::Run& run, int start, int length) {
        // Spaces that caused a wrap are not carried to the start of the next line.
        if (wrapped && !lineHasWord)
            return;
        TextLayout::Piece p = MakePiece(r, run, start, length);
        p.x = x;
        x += p.width;
        pieces.push_back(p);
        endedWithBreak = false;
    }

    void Wrap() {
        EndLine();
        wrapped = true;
    }

    // Fixes the final position of the pieces from lineFirst on, then resets the per-line state.
    void EndLine() {
        float lineHeight = 0;
        for (std::size_t i = lineFirst; i < pieces.size(); ++i)
            lineHeight = std::max(lineHeight, Draw2D::LineHeight(pieces[i].size));
        if (lineFirst == pieces.size())
            lineHeight = Draw2D::LineHeight(emptyLineSize);
        float fraction = alignX;
        if (lineFirst < pieces.size()) {
            // The first piece decides for the whole line; an align tag starting later in the line
            // has no effect on it.
            switch (text.Runs()[static_cast<std::size_t>(pieces[lineFirst].run)].align) {
                case RichText::Align::Left:
                    fraction = 0.0f;
                    break;
                case RichText::Align::Center:
                    fraction = 0.5f;
                    break;
                case RichText::Align::Right:
                    fraction = 1.0f;
                    break;
                case RichText::Align::Default:
                    break;
            }
        }
        // Content 120 wide in a box of 200 moves right by 40 when centred. Content wider than the
        // box gives a negative offset and hangs over the left edge unless left-aligned.
        float offset = (width - contentWidth) * fraction;
        for (std::size_t i = lineFirst; i < pieces.size(); ++i) {
            TextLayout::Piece& p = pieces[i];
            const RichText::Run& run = text.Runs()[static_cast<std::size_t>(p.run)];
            // Boxes of mixed sizes share their bottom edge, which keeps their baselines close together.
            p.y = top + lineHeight - Draw2D::LineHeight(p.size) - run.baselineShift;
            p.x += offset;
        }
        widest = std::max(widest, contentWidth);
        top += lineHeight * lineSpacing;
        ++lines;
        lineFirst = pieces.size();
        lastLineHeight = lineHeight;
        x = 0;
        contentWidth = 0;
        lineHasWord = false;
        endedWithBreak = true;
    }

public:
    // The last line ends at its own height, not at the spacing below it.
    float TotalHeight() const { return lines == 0 ? 0.0f : top - lastLineHeight * lineSpacing + lastLineHeight; }

private:
    const RichText& text;
    std::vector<TextLayout::Piece>& pieces;
    std::vector<TextLayout::Piece> word;
    float width;
    bool wrap;
    float alignX;
    float lineSpacing;
    float emptyLineSize;
    // Index of the current line's first piece; equal to pieces.size() while the line is empty.
    std::size_t lineFirst = 0;
    float x = 0;
    float contentWidth = 0;
    float wordWidth = 0;
    float lastLineHeight = 0;
    bool lineHasWord = false;
    bool wrapped = false;
    bool endedWithBreak = false;
};

}  // namespace

FontStyle TextLayout::StyleOf(const RichText::Run& run) {
    // Tested before the single flags, or a bold italic run would come back as plain bold.
    if (run.bold && run.italic)
        return FontStyle::BoldItalic;
    if (run.bold)
        return FontStyle::Bold;
    if (run.italic)
        return FontStyle::Italic;
    return FontStyle::Regular;
}

void TextLayout::Build(const RichText& text, float width, bool wrap, float alignX, float lineSpacing, float baseSize) {
    // Pieces from the previous build go first, since the builder only appends; the vector keeps
    // its capacity for reuse.
    pieces.clear();
    LineBuilder builder(text, pieces, width, wrap, alignX, lineSpacing, baseSize);
    builder.Run();
    lineCount = builder.lines;
    height = builder.TotalHeight();
    widest = builder.widest;
}

}  // namespace engine
