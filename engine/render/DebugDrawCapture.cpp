/*
 * Runs one frame of debug drawing with no renderer: the shared DebugDrawBuffer is emptied, filled
 * by the scene hooks and drawers, copied into this object's own lists, then emptied again.
 */
#include "engine/render/DebugDrawCapture.h"

#include "engine/render/DebugDrawBuffer.h"
#include "engine/render/DebugView.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

void DebugDrawCapture::Frame() {
    lines.clear();
    solids.clear();
    DebugDrawBuffer& buffer = DebugDrawBuffer::Get();
    const bool wasActive = buffer.active;
    buffer.Clear();
    buffer.active = DebugView::Enabled();
    if (buffer.active) {
        SceneRuntime::Get().RunHook(HookPhase::DebugDraw);
        SceneRuntime::Get().RunHook(HookPhase::DebugDrawSelected);
        DebugView::RunDrawers();
    }
    // Vertices come in pairs, one pair per line, so testing i + 1 skips a lone last vertex; the
    // pair's first vertex gives the colour.
    for (std::size_t i = 0; i + 1 < buffer.lines.size(); i += 2) {
        const DebugDrawBuffer::LineVertex& a = buffer.lines[i];
        const DebugDrawBuffer::LineVertex& b = buffer.lines[i + 1];
        lines.push_back({Vector3(a.x, a.y, a.z), Vector3(b.x, b.y, b.z), Color(a.r, a.g, a.b, a.a)});
    }
    for (const DebugDrawBuffer::Solid& s : buffer.solids)
        solids.push_back({s.sphere, s.center, s.size, s.color});
    buffer.Clear();
    buffer.active = wasActive;
}

}  // namespace engine
