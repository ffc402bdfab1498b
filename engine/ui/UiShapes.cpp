#include "engine/ui/UiShapes.h"

#include <cmath>

#include "engine/render/Draw2D.h"

namespace engine {
namespace {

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

// A rounded rectangle is one outline drawn as one polygon, four arcs joined by the straight sides: built from
// rectangles and corner circles it showed seams where the pieces met whenever the canvas scale put a join
// between pixels, and a translucent fill was uneven there.
constexpr int kMostArcSegments = 16;
constexpr int kMostRoundedPoints = 4 * (kMostArcSegments + 1);

// Segments for a quarter circle of `pixels` radius: short enough chords that the outline reads round.
int ArcSegments(float pixels) {
    return static_cast<int>(Mathf::Clamp(std::ceil(pixels / 4.0f), 2.0f, static_cast<float>(kMostArcSegments)));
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
    const float x0 = r.x;
    const float y0 = r.y;
    const float x1 = r.x + r.width;
    const float y1 = r.y + r.height;
    radius = Mathf::Clamp(radius, 0.0f, Mathf::Min(r.width, r.height) * 0.5f);
    if (radius <= 0.0f) {
        if (Upright(m))
            Draw2D::Rect(ScreenBox(m, x0, y0, x1, y1), c);
        else
            Quad(m, {x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, c);
        return;
    }
    const float pixels = radius * Mathf::Max(m.axisX.Magnitude(), m.axisY.Magnitude());
    const int segments = ArcSegments(pixels);
    // Corner centres anticlockwise from the bottom right, each with the arc's starting angle.
    const Vector2 centres[4] = {
        {x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius}, {x0 + radius, y0 + radius}};
    Vector2 points[kMostRoundedPoints];
    int count = 0;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= segments; ++i) {
            const float a = (-90.0f + 90.0f * static_cast<float>(corner) +
                             90.0f * static_cast<float>(i) / static_cast<float>(segments)) *
                            Mathf::Deg2Rad;
            const Vector2 p = m.Map(centres[corner] + Vector2(std::cos(a), std::sin(a)) * radius);
            // A side of no length (a pill's ends) would give one point twice, and the fringe no direction there.
            if (count > 0 && (p - points[count - 1]).SqrMagnitude() < 1e-6f)
                continue;
            points[count++] = p;
        }
    }
    if (count > 1 && (points[0] - points[count - 1]).SqrMagnitude() < 1e-6f)
        --count;
    Draw2D::Polygon(points, count, m.Map(Vector2((x0 + x1) * 0.5f, (y0 + y1) * 0.5f)), c);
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
