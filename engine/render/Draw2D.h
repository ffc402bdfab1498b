#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

/// A rectangle in screen pixels, origin at the bottom-left corner of the screen, +y up.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    /// True when the point lies inside or on the edge.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

/// The four faces of the UI font (DejaVu Sans).
enum class FontStyle { Regular, Bold, Italic, BoldItalic };

/// Immediate 2D drawing over the 3D frame, in screen pixels with the origin at the bottom-left (the same
/// space as touches). Everything drawn during the Render phase of a frame appears on top of the 3D scene,
/// in call order. Text metrics work without a renderer (headless runs lay out text too); drawing calls are
/// ignored when nothing renders the frame.
class Draw2D {
public:
    /// True when a renderer draws this frame (calls are not ignored).
    static bool Drawing();

    /// A filled rectangle.
    static void Rect(const ScreenRect& rect, const Color& color);
    /// A filled convex quad given by its corners in order (bottom-left, top-left, top-right, bottom-right).
    static void Quad(const Vector2 corners[4], const Color& color);
    /// A textured quad; `uvMin`/`uvMax` select the part of the texture (0..1, origin bottom-left).
    static void Image(const Vector2 corners[4], const Texture& texture, Vector2 uvMin, Vector2 uvMax,
                      const Color& tint);
    /// A line of `thickness` pixels.
    static void Line(Vector2 a, Vector2 b, const Color& color, float thickness = 1.0f);
    /// A filled polygon drawn as one shape: its anti-aliased edge runs only along the outline, so no seam shows
    /// inside, and a translucent colour covers every pixel once. Every point must see `centre` (the outline is
    /// star-shaped around it); the points may run either way round.
    static void Polygon(const Vector2* points, int count, Vector2 centre, const Color& color);
    /// A filled circle.
    static void Circle(Vector2 centre, float radius, const Color& color);
    /// One line of UTF-8 text whose box has its top-left corner at `topLeft`; `pixelSize` is the font size.
    static void Text(Vector2 topLeft, std::string_view utf8, float pixelSize, FontStyle style, const Color& color);

    /// The width and height of one line of UTF-8 text.
    static Vector2 MeasureText(std::string_view utf8, float pixelSize, FontStyle style);
    /// The distance between baselines of consecutive lines.
    static float LineHeight(float pixelSize);

    /// Restricts drawing to a rectangle until the matching PopClip (nested clips intersect).
    static void PushClip(const ScreenRect& rect);
    static void PopClip();
};

}  // namespace engine
