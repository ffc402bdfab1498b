/*
 * Collects debug lines and solid shapes in one process-wide buffer. The DebugDraw calls add to it
 * only while its active flag is set, and break wire shapes down into coloured line vertices, two
 * per line. Calls without a colour argument use the buffer's current colour, which lasts until it
 * is set again or Clear resets it. Both lists have fixed limits, beyond which new shapes are
 * silently dropped.
 */
#include "engine/render/DebugDraw.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/DebugDrawBuffer.h"

namespace engine {

// Reserves the full limits at once, so adding shapes never reallocates.
DebugDrawBuffer::DebugDrawBuffer() {
    lines.reserve(kMaxLineVertices);
    solids.reserve(kMaxSolids);
}

DebugDrawBuffer& DebugDrawBuffer::Get() {
    static DebugDrawBuffer buffer;
    return buffer;
}

void DebugDrawBuffer::AddLine(const Vector3& a, const Vector3& b, const Color& c) {
    // Tests for room for both ends, so the list never holds half a line and the vertex pairs stay
    // aligned.
    if (lines.size() + 2 > kMaxLineVertices)
        return;
    lines.push_back({a.x, a.y, a.z, c.r, c.g, c.b, c.a});
    lines.push_back({b.x, b.y, b.z, c.r, c.g, c.b, c.a});
}

// The axes u and v should be perpendicular and of unit length, or the result is an ellipse. The
// last step reaches the full angle and so closes the ring.
void DebugDrawBuffer::AddCircle(const Vector3& center, const Vector3& u, const Vector3& v, float radius,
                                const Color& c) {
    constexpr int kSegments = 32;
    Vector3 previous = center + u * radius;
    for (int i = 1; i <= kSegments; ++i) {
        const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / kSegments;
        const Vector3 p = center + (u * std::cos(angle) + v * std::sin(angle)) * radius;
        AddLine(previous, p, c);
        previous = p;
    }
}

void DebugDrawBuffer::AddBox(const Vector3& center, const Quaternion& rotation, const Vector3& h, const Color& c) {
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Each bit of the index picks the sign on one axis: corner 5 (binary 101) is +x, -y, +z.
        // The extents in h are half sizes.
        const Vector3 local((i & 1) != 0 ? h.x : -h.x, (i & 2) != 0 ? h.y : -h.y, (i & 4) != 0 ? h.z : -h.z);
        corners[i] = center + rotation * local;
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Corners that differ in one bit share an edge. Drawing only from the clear bit to the
            // set one gives each of the 12 edges once; corner 5, for instance, connects only to 7
            // here.
            if ((i & bit) == 0)
                AddLine(corners[i], corners[i | bit], c);
        }
    }
}

void DebugDrawBuffer::AddSolid(const Solid& solid) {
    if (solids.size() < kMaxSolids)
        solids.push_back(solid);
}

void DebugDrawBuffer::Clear() {
    // Clearing a vector keeps its capacity, so the reserved storage serves again. The active flag
    // is left as it is.
    lines.clear();
    solids.clear();
    color = Color::White();
}

void DebugDraw::SetColor(const Color& color) {
    DebugDrawBuffer::Get().color = color;
}

Color DebugDraw::GetColor() {
    return DebugDrawBuffer::Get().color;
}

bool DebugDraw::Active() {
    return DebugDrawBuffer::Get().active;
}

void DebugDraw::Line(const Vector3& from, const Vector3& to) {
    Line(from, to, GetColor());
}

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color) {
    DebugDrawBuffer& b = DebugDrawBuffer::Get();
    if (b.active)
        b.AddLine(from, to, color);
}

void DebugDraw::Ray(const Vector3& from, const Vector3& direction) {
    Line(from, from + direction, GetColor());
}

void DebugDraw::Ray(const Vector3& from, const Vector3& direction, const Color& color) {
    Line(from, from + direction, color);
}

void DebugDraw::WireSphere(const Vector3& center, float radius) {
    DebugDrawBuffer& b = DebugDrawBuffer::Get();
    if (!b.active)
        return;
    // Three rings, one in each plane through two of the axes, take 96 lines in all.
    b.AddCircle(center, Vector3::Right(), Vector3::Up(), radius, b.color);
    b.AddCircle(center, Vector3::Up(), Vector3::Forward(), radius, b.color);
    b.AddCircle(center, Vector3::Forward(), Vector3::Right(), radius, b.color);
}

void DebugDraw::Sphere(const Vector3& center, float radius) {
    DebugDrawBuffer& b = DebugDrawBuffer::Get();
    // Solids carry full sizes, hence the diameter here, while WireCube halves its size because
    // AddBox measures from the centre.
    if (b.active)
        b.AddSolid({true, center, Vector3::One() * (radius * 2.0f), b.color});
}

void DebugDraw::WireCube(const Vector3& center, const Vector3& size) {
    DebugDrawBuffer& b = DebugDrawBuffer::Get();
    if (b.active)
        b.AddBox(center, Quaternion::Identity(), size * 0.5f, b.color);
}

void DebugDraw::Cube(const Vector3& center, const Vector3& size) {
    DebugDrawBuffer& b = DebugDrawBuffer::Get();
    if (b.active)
        b.AddSolid({false, center, size, b.color});
}

}  // namespace engine
