/*
 * Sets the colour once and then draws one vertical line per stored position; with no positions it
 * returns before touching the debug drawing state.
 */
#include "game/kit/debug/KelLineDrawerOnPositionsGizmos.h"

#include "engine/render/DebugDraw.h"

ENGINE_REGISTER(KelLineDrawerOnPositionsGizmos, "game.kit") {
    Field("color", &KelLineDrawerOnPositionsGizmos::color);
    Field("positions", &KelLineDrawerOnPositionsGizmos::positions);
}

void KelLineDrawerOnPositionsGizmos::OnGizmos() {
    if (positions.empty())
        return;
    engine::DebugDraw::SetColor(color);
    for (const engine::Vector3& p : positions)
        engine::DebugDraw::Line(p, p + engine::Vector3(0, 1000, 0));
}
