#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextStyle.h"

namespace engine {

/// A text label with rich-text tags (see RichText): the level label, score labels, tutorial texts.
///
/// The text is parsed into styled runs when it changes and laid out when it or the box changes; drawing
/// reuses both, so a label whose text is set to the same value every frame costs nothing extra. Font sizes
/// are in canvas units; `alignment` places the block of lines in the rectangle (an `<align>` tag may move
/// single lines); with `wrap` long lines break between words at the rectangle's width. A shadow colour with
/// alpha above 0 draws the text once more behind itself, offset by `shadowOffset`, which keeps light text
/// readable over the arena.
class Text final : public Graphic {
    ENGINE_TYPE(Text, Graphic)
public:
    /// The text as set, tags included.
    const std::string& GetText() const { return text; }
    /// Sets the text; it is parsed again only when it differs from the current one.
    void SetText(std::string_view value);
    /// The font size in canvas units.
    float FontSize() const { return fontSize; }
    /// Sets the font size (negative values read as 0).
    void SetFontSize(float value);
    /// The label's own face.
    TextStyle Style() const { return fontStyle; }
    /// Sets the label's own face.
    void SetStyle(TextStyle value);
    /// Where the block of lines sits in the rectangle.
    TextAnchor Alignment() const { return alignment; }
    /// Sets the alignment.
    void SetAlignment(TextAnchor value);
    /// Whether long lines break at the rectangle's width.
    bool Wrap() const { return wrap; }
    /// Sets whether long lines break.
    void SetWrap(bool value);
    /// Whether tags are read (otherwise the text is shown exactly as written).
    bool RichTextEnabled() const { return richText; }
    /// Sets whether tags are read.
    void SetRichTextEnabled(bool value);
    /// Distance between lines as a multiple of the font's line height.
    float LineSpacing() const { return lineSpacing; }
    /// Sets the line spacing (above 0).
    void SetLineSpacing(float value);
    /// The shadow's colour; alpha 0 draws no shadow.
    const Color& ShadowColor() const { return shadowColor; }
    /// Sets the shadow's colour.
    void SetShadowColor(const Color& value) { shadowColor = value; }
    /// The shadow's offset in canvas units (+y up).
    Vector2 ShadowOffset() const { return shadowOffset; }
    /// Sets the shadow's offset.
    void SetShadowOffset(Vector2 value) { shadowOffset = value; }

    /// The text parsed into visible characters and runs (parsed now if the text changed).
    const RichText& Parsed() const;
    /// The lines laid out in a box `width` units wide (built now if anything changed).
    const TextLayout& LayoutFor(float width) const;
    /// The unwrapped size of the text, in canvas units.
    Vector2 PreferredSize() const override;

    /// Draws the graphic (called by the UI pass).
    void Draw(const ScreenMapping& mapping, const RectTransform::LocalRect& rect, float groupAlpha) override;

private:
    void Invalidate();
    void DrawPieces(const ScreenMapping& mapping, Vector2 topLeft, float groupAlpha, const Color* only) const;

    std::string text;
    float fontSize = 36.0f;
    TextStyle fontStyle = TextStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    Color shadowColor = Color::Clear();
    Vector2 shadowOffset{2.0f, -2.0f};

    // Caches: files and copies write the fields directly, so a new label always starts unparsed.
    mutable RichText parsed;
    mutable TextLayout layout;
    mutable bool parsedValid = false;
    mutable bool layoutValid = false;
    mutable float layoutWidth = 0;
    mutable bool preferredValid = false;
    mutable Vector2 preferred;
};

}  // namespace engine
