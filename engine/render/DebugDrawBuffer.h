#pragma once

// Private to engine/render: what DebugDraw collected for the frame.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The frame's debug lines and solid shapes, kept until the renderer has drawn them.
class DebugDrawBuffer {
public:
    /// One line vertex: position and colour.
    struct LineVertex {
        float x, y, z;
        float r, g, b, a;
    };
    /// A solid shape drawn with a built-in mesh.
    struct Solid {
        bool sphere;
        Vector3 center;
        Vector3 size;
        Color color;
    };

    /// The frame's buffer.
    static DebugDrawBuffer& Get();

    /// Adds a line (dropped when the buffer is full).
    void AddLine(const Vector3& a, const Vector3& b, const Color& color);
    /// Adds a circle of `segments` lines about `center` in the plane spanned by `u` and `v` (unit vectors).
    void AddCircle(const Vector3& center, const Vector3& u, const Vector3& v, float radius, const Color& color);
    /// Adds the twelve edges of a box turned by `rotation`.
    void AddBox(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents, const Color& color);
    /// Adds a solid shape.
    void AddSolid(const Solid& solid);
    /// Forgets everything (after drawing) and resets the colour.
    void Clear();

    std::vector<LineVertex> lines;
    std::vector<Solid> solids;
    Color color = Color::White();
    bool active = false;

    /// Most line vertices and solids kept per frame; the buffers never grow past these.
    static constexpr std::size_t kMaxLineVertices = 1 << 16;
    static constexpr std::size_t kMaxSolids = 1024;

private:
    DebugDrawBuffer();
};

}  // namespace engine
