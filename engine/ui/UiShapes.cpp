#include "engine/ui/UiShapes.h"

#include <cmath>

#include "engine/render/Draw2D.h"

namespace engine {
namespace {

constexpr int kCornerSegments = 6;
constexpr int kEllipseSegments = 32;

void Quad(const ScreenMapping& m, Vector2 a, Vector2 b, Vector2 c, Vector2 d, const Color& color) {
    const Vector2 corners[4] = {m.Map(a), m.Map(b), m.Map(c), m.Map(d)};
    Draw2D::Quad(corners, color);
}

// A filled arc as a fan of triangles (quads with a repeated corner) around `centre`.
void Fan(const ScreenMapping& m, Vector2 centre, Vector2 radii, float fromDeg, float toDeg, int segments,
         const Color& color) {
    float step = (toDeg - fromDeg) / static_cast<float>(segments);
    Vector2 previous =
        centre + Vector2(std::cos(fromDeg * Mathf::Deg2Rad) * radii.x, std::sin(fromDeg * Mathf::Deg2Rad) * radii.y);
    for (int i = 1; i <= segments; ++i) {
        float a = (fromDeg + step * static_cast<float>(i)) * Mathf::Deg2Rad;
        Vector2 next = centre + Vector2(std::cos(a) * radii.x, std::sin(a) * radii.y);
        // Clockwise in a y-up plane, like the rectangles.
        Quad(m, centre, next, previous, previous, color);
        previous = next;
    }
}

// True when the mapping keeps circles round: equal axis lengths at right angles, as on an overlay canvas.
bool KeepsCircles(const ScreenMapping& m) {
    float lx = m.axisX.Magnitude();
    float ly = m.axisY.Magnitude();
    return std::fabs(lx - ly) <= 1e-3f * Mathf::Max(lx, ly) &&
           std::fabs(Vector2::Dot(m.axisX, m.axisY)) <= 1e-3f * lx * ly;
}

// True when the mapping only moves and scales uniformly (nothing turned): rectangles stay upright rectangles.
bool Upright(const ScreenMapping& m) {
    float lx = m.axisX.Magnitude();
    return KeepsCircles(m) && m.axisX.x > 0.0f && m.axisY.y > 0.0f && std::fabs(m.axisX.y) <= 1e-3f * lx;
}

ScreenRect ScreenBox(const ScreenMapping& m, float x0, float y0, float x1, float y1) {
    Vector2 a = m.Map(Vector2(x0, y0));
    Vector2 b = m.Map(Vector2(x1, y1));
    return ScreenRect{a.x, a.y, b.x - a.x, b.y - a.y};
}

// Upright rounded rectangles are drawn from plain rectangles, which have no soft edges to show seams where
// they meet, and whole circles for the corners: an opaque circle may overlap the rectangles unseen, a
// translucent one is clipped to its corner so no spot is covered twice.
void UprightRoundedRect(const ScreenMapping& m, float x0, float y0, float x1, float y1, float radius, const Color& c) {
    Draw2D::Rect(ScreenBox(m, x0 + radius, y0, x1 - radius, y1), c);
    Draw2D::Rect(ScreenBox(m, x0, y0 + radius, x0 + radius, y1 - radius), c);
    Draw2D::Rect(ScreenBox(m, x1 - radius, y0 + radius, x1, y1 - radius), c);
    const bool opaque = c.a >= 0.999f;
    const float pixels = radius * m.Scale();
    const Vector2 centres[4] = {
        {x0 + radius, y0 + radius}, {x0 + radius, y1 - radius}, {x1 - radius, y1 - radius}, {x1 - radius, y0 + radius}};
    const Vector2 outer[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (int i = 0; i < 4; ++i) {
        if (opaque) {
            Draw2D::Circle(m.Map(centres[i]), pixels, c);
            continue;
        }
        Draw2D::PushClip(ScreenBox(m, Mathf::Min(centres[i].x, outer[i].x), Mathf::Min(centres[i].y, outer[i].y),
                                   Mathf::Max(centres[i].x, outer[i].x), Mathf::Max(centres[i].y, outer[i].y)));
        Draw2D::Circle(m.Map(centres[i]), pixels, c);
        Draw2D::PopClip();
    }
}

void Disc(const ScreenMapping& m, Vector2 centre, float radius, const Color& color) {
    if (KeepsCircles(m)) {
        Draw2D::Circle(m.Map(centre), radius * m.Scale(), color);
        return;
    }
    Fan(m, centre, Vector2(radius, radius), 0.0f, 360.0f, kEllipseSegments, color);
}

// The heart is one outline drawn as one polygon: built from two discs and a kite it showed faint seams where
// the parts' soft edges crossed, and a translucent heart was darker where they overlapped.
constexpr int kLobeSegments = 20;
constexpr int kHeartPoints = 1 + (kLobeSegments + 1) + kLobeSegments;

// In fractions of the box, point down: the tip, up the left side to where it touches the left lobe, round the
// lobe to the notch where the lobes cross, round the right lobe and down its side back to the tip.
struct HeartPoints {
    Vector2 points[kHeartPoints];
};

const HeartPoints& TheHeartPoints() {
    static const HeartPoints outline = [] {
        HeartPoints h;
        const float lobe = 0.27f;  // radius of each lobe; their centres sit a radius in from the sides
        const Vector2 centre(lobe, 0.70f);
        const Vector2 tip(0.5f, 0.02f);
        // The side leaves the tip along the lobe's tangent, so side and lobe meet without a corner.
        const Vector2 toTip = tip - centre;
        const float touch = std::atan2(toTip.y, toTip.x) - std::acos(lobe / toTip.Magnitude()) + 2.0f * Mathf::PI;
        const float halfGap = 0.5f - centre.x;
        const float notch = std::atan2(std::sqrt(lobe * lobe - halfGap * halfGap), halfGap);
        int n = 0;
        h.points[n++] = tip;
        for (int i = 0; i <= kLobeSegments; ++i) {
            const float a = touch + (notch - touch) * static_cast<float>(i) / static_cast<float>(kLobeSegments);
            h.points[n++] = centre + Vector2(std::cos(a), std::sin(a)) * lobe;
        }
        // The right half mirrors the left, walked back from just after the notch to the side.
        for (int i = kLobeSegments - 1; i >= 0; --i) {
            const Vector2 p = h.points[1 + i];
            h.points[n++] = Vector2(1.0f - p.x, p.y);
        }
        return h;
    }();
    return outline;
}

}  // namespace

void UiShapes::RoundedRect(const ScreenMapping& m, const RectTransform::LocalRect& r, float radius, const Color& c) {
    float x0 = r.x;
    float y0 = r.y;
    float x1 = r.x + r.width;
    float y1 = r.y + r.height;
    radius = Mathf::Clamp(radius, 0.0f, Mathf::Min(r.width, r.height) * 0.5f);
    if (radius <= 0.0f) {
        if (Upright(m))
            Draw2D::Rect(ScreenBox(m, x0, y0, x1, y1), c);
        else
            Quad(m, {x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, c);
        return;
    }
    if (Upright(m)) {
        UprightRoundedRect(m, x0, y0, x1, y1, radius, c);
        return;
    }
    // A middle column from bottom to top, two side bands between the corners, and four corner fans.
    Quad(m, {x0 + radius, y0}, {x0 + radius, y1}, {x1 - radius, y1}, {x1 - radius, y0}, c);
    Quad(m, {x0, y0 + radius}, {x0, y1 - radius}, {x0 + radius, y1 - radius}, {x0 + radius, y0 + radius}, c);
    Quad(m, {x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x1, y1 - radius}, {x1, y0 + radius}, c);
    Vector2 radii(radius, radius);
    Fan(m, {x1 - radius, y1 - radius}, radii, 0.0f, 90.0f, kCornerSegments, c);
    Fan(m, {x0 + radius, y1 - radius}, radii, 90.0f, 180.0f, kCornerSegments, c);
    Fan(m, {x0 + radius, y0 + radius}, radii, 180.0f, 270.0f, kCornerSegments, c);
    Fan(m, {x1 - radius, y0 + radius}, radii, 270.0f, 360.0f, kCornerSegments, c);
}

void UiShapes::Ellipse(const ScreenMapping& m, const RectTransform::LocalRect& r, const Color& c) {
    Vector2 centre = r.Center();
    if (std::fabs(r.width - r.height) <= 1e-4f * Mathf::Max(r.width, r.height)) {
        Disc(m, centre, r.width * 0.5f, c);
        return;
    }
    Fan(m, centre, Vector2(r.width * 0.5f, r.height * 0.5f), 0.0f, 360.0f, kEllipseSegments, c);
}

void UiShapes::Heart(const ScreenMapping& m, const RectTransform::LocalRect& r, const Color& c) {
    const HeartPoints& outline = TheHeartPoints();
    Vector2 points[kHeartPoints];
    for (int i = 0; i < kHeartPoints; ++i)
        points[i] = m.Map(Vector2(r.x + r.width * outline.points[i].x, r.y + r.height * outline.points[i].y));
    Draw2D::Polygon(points, kHeartPoints, m.Map(Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f)), c);
}

void UiShapes::HeartOutline(const ScreenMapping& m, const RectTransform::LocalRect& r, const Color& c) {
    Heart(m, r, c);
    // A rim of a sixth of the box all round; the inside a dark shade of the colour, so the rim reads as an
    // outline on light and dark grounds alike.
    const float inset = Mathf::Min(r.width, r.height) / 6.0f;
    const RectTransform::LocalRect inner{r.x + inset, r.y + inset * 1.1f, r.width - 2.0f * inset,
                                         r.height - 2.0f * inset};
    Heart(m, inner, Color(c.r * 0.22f, c.g * 0.22f, c.b * 0.25f, c.a));
}

}  // namespace engine
