#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Collects what the debug drawing of one frame draws, without a renderer (tests and tools), the way LogCapture
/// collects log entries. Frame() runs what the renderer runs each frame the debug view shows: the components'
/// debug-draw hooks (every object counting as selected) and the registered drawers; the collider outlines are left
/// out. While the debug view is off nothing is drawn, as in the game.
class DebugDrawCapture {
public:
    /// One line.
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
    };
    /// One filled shape.
    struct Solid {
        bool sphere;
        Vector3 center;
        Vector3 size;
        Color color;
    };

    DebugDrawCapture() = default;
    DebugDrawCapture(const DebugDrawCapture&) = delete;
    DebugDrawCapture& operator=(const DebugDrawCapture&) = delete;

    /// Runs one frame's debug drawing and keeps what it drew (replacing the last frame's).
    void Frame();
    /// The lines of the last Frame().
    const std::vector<Line>& Lines() const { return lines; }
    /// The filled shapes of the last Frame().
    const std::vector<Solid>& Solids() const { return solids; }

private:
    std::vector<Line> lines;
    std::vector<Solid> solids;
};

}  // namespace engine
