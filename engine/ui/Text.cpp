/*
 * Turns a label's string into drawn text through cached stages: parsed runs, pieces laid out for
 * one box width, and a preferred size measured without wrapping. The setters store a value and
 * drop just the caches that depend on it; the const getters rebuild on demand, parsing before
 * layout because pieces refer to runs by index and to characters by byte offset. Drawing takes the
 * layout for the rectangle's width, anchors the block vertically, then paints the shadow, if
 * visible, and the text from the same pieces.
 */
#include "engine/ui/Text.h"

#include <limits>

#include "engine/render/Draw2D.h"

namespace engine {

ENGINE_REGISTER(Text, "engine.ui") {
    Field("text", &Text::text);
    Field("fontSize", &Text::fontSize);
    Field("fontStyle", &Text::fontStyle);
    Field("alignment", &Text::alignment);
    Field("wrap", &Text::wrap);
    Field("richText", &Text::richText);
    Field("lineSpacing", &Text::lineSpacing);
    Field("shadowColor", &Text::shadowColor);
    Field("shadowOffset", &Text::shadowOffset);
}

namespace {

// Where the decoration lines sit, as fractions of a piece's line height from its top, and how thick they are
// as a fraction of its font size.
constexpr float kUnderlineAt = 0.92f;
constexpr float kStrikeAt = 0.55f;
constexpr float kLineThickness = 0.07f;

// Unwrapped layouts are built for a box this wide, so that no line ever breaks.
constexpr float kUnbounded = std::numeric_limits<float>::max() / 4.0f;

}  // namespace

// For changes to the parser's inputs (text, size, face, tag reading), which make every later stage
// out of date too.
void Text::Invalidate() {
    parsedValid = false;
    layoutValid = false;
    preferredValid = false;
}

void Text::SetText(std::string_view value) {
    if (value == text)
        return;
    text.assign(value);
    Invalidate();
}

void Text::SetFontSize(float value) {
    // The comparison is also false for NaN, so NaN and negatives both become 0.
    value = value > 0.0f ? value : 0.0f;
    if (value != fontSize) {
        fontSize = value;
        Invalidate();
    }
}

void Text::SetStyle(TextStyle value) {
    if (value != fontStyle) {
        fontStyle = value;
        Invalidate();
    }
}

void Text::SetAlignment(TextAnchor value) {
    if (value != alignment) {
        alignment = value;
        // The preferred size stays valid: it is measured left-aligned and unwrapped, so neither
        // the alignment nor the wrap flag can change it.
        layoutValid = false;
    }
}

void Text::SetWrap(bool value) {
    if (value != wrap) {
        wrap = value;
        layoutValid = false;
    }
}

void Text::SetRichTextEnabled(bool value) {
    if (value != richText) {
        richText = value;
        Invalidate();
    }
}

void Text::SetLineSpacing(float value) {
    // Zero, negatives and NaN fall back to single spacing, so lines never collapse onto each
    // other.
    value = value > 0.0f ? value : 1.0f;
    if (value != lineSpacing) {
        lineSpacing = value;
        layoutValid = false;
        preferredValid = false;
    }
}

const RichText& Text::Parsed() const {
    if (!parsedValid) {
        bool bold = fontStyle == TextStyle::Bold || fontStyle == TextStyle::BoldItalic;
        bool italic = fontStyle == TextStyle::Italic || fontStyle == TextStyle::BoldItalic;
        parsed.Parse(text, fontSize > 0.0f ? fontSize : 0.0f, richText, bold, italic);
        parsedValid = true;
        // Existing pieces index into the previous runs and plain text and must not be paired with
        // the new ones.
        layoutValid = false;
    }
    return parsed;
}

const TextLayout& Text::LayoutFor(float width) const {
    // Runs come first, since a fresh parse clears layoutValid and the test below has to see that.
    const RichText& rich = Parsed();
    // One width is cached and compared exactly, so asking for two widths in turn rebuilds each
    // time.
    if (!layoutValid || width != layoutWidth) {
        float spacing = lineSpacing > 0.0f ? lineSpacing : 1.0f;
        layout.Build(rich, width, wrap, HorizontalFraction(alignment), spacing, fontSize);
        layoutValid = true;
        layoutWidth = width;
    }
    return layout;
}

Vector2 Text::PreferredSize() const {
    const RichText& rich = Parsed();
    if (!preferredValid) {
        // Measured on a scratch layout so that the drawing cache keeps the box it was built for.
        TextLayout unwrapped;
        unwrapped.Build(rich, kUnbounded, false, 0.0f, lineSpacing > 0.0f ? lineSpacing : 1.0f, fontSize);
        preferred = Vector2(unwrapped.Width(), unwrapped.Height());
        preferredValid = true;
    }
    return preferred;
}

// Reads `layout` and `parsed` as they stand, so LayoutFor must have run first. A non-null `only`
// replaces the colour of every run, as the shadow needs.
void Text::DrawPieces(const ScreenMapping& mapping, Vector2 topLeft, float groupAlpha, const Color* only) const {
    float scale = mapping.Scale();
    Color own = DrawColor(groupAlpha);
    for (const TextLayout::Piece& p : layout.Pieces()) {
        const RichText::Run& run = parsed.Runs()[static_cast<std::size_t>(p.run)];
        Color c = own;
        if (only != nullptr) {
            c = *only;
            // The shadow fades with the label: alpha 0.5 under an own alpha of 0.4 gives 0.2.
            c.a *= own.a;
        } else if (run.hasColor) {
            c = run.color * Tint();
            c.a *= color.a * groupAlpha;
        }
        if (c.a <= 0.0f || p.size <= 0.0f)
            continue;
        // Pieces count y down from the block's top, the rectangle counts it up, hence the minus.
        Vector2 local(topLeft.x + p.x, topLeft.y - p.y);
        std::string_view s = std::string_view(parsed.PlainText())
                                 .substr(static_cast<std::size_t>(p.start), static_cast<std::size_t>(p.length));
        Draw2D::Text(mapping.Map(local), s, p.size * scale, p.style, c);
        if (run.underline || run.strikethrough) {
            float lineHeight = Draw2D::LineHeight(p.size);
            // Small text keeps a visible line: size 20 at scale 0.5 gives 0.7, raised to 1.
            float thickness = Mathf::Max(1.0f, p.size * kLineThickness * scale);
            if (run.underline) {
                Vector2 a = mapping.Map(Vector2(local.x, local.y - lineHeight * kUnderlineAt));
                Vector2 b = mapping.Map(Vector2(local.x + p.width, local.y - lineHeight * kUnderlineAt));
                Draw2D::Line(a, b, c, thickness);
            }
            if (run.strikethrough) {
                Vector2 a = mapping.Map(Vector2(local.x, local.y - lineHeight * kStrikeAt));
                Vector2 b = mapping.Map(Vector2(local.x + p.width, local.y - lineHeight * kStrikeAt));
                Draw2D::Line(a, b, c, thickness);
            }
        }
    }
}

void Text::Draw(const ScreenMapping& mapping, const RectTransform::LocalRect& rect, float groupAlpha) {
    const TextLayout& lines = LayoutFor(rect.width);
    if (lines.Pieces().empty())
        return;
    float top = rect.y + rect.height - (rect.height - lines.Height()) * VerticalFractionFromTop(alignment);
    // Horizontal alignment is already in each piece's x.
    Vector2 topLeft(rect.x, top);
    if (shadowColor.a > 0.0f)
        DrawPieces(mapping, topLeft + shadowOffset, groupAlpha, &shadowColor);
    DrawPieces(mapping, topLeft, groupAlpha, nullptr);
}

}  // namespace engine
