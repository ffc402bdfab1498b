/*
 * Keeps a bounded list of points, oldest first, and draws it as a chain of lines.
 */
#include "game/kit/debug/KelLastPositionsLineGizmosDrawer.h"

#include <algorithm>

#include "engine/render/DebugDraw.h"

ENGINE_REGISTER(KelLastPositionsLineGizmosDrawer, "game.kit") {
    Field("_color", &KelLastPositionsLineGizmosDrawer::_color);
}

void KelLastPositionsLineGizmosDrawer::SetLastPositions(std::vector<engine::Vector3> positions) {
    // Given 300 points, the first 44 are erased and the newest 256 stay.
    if (positions.size() > kMaxPositions)
        positions.erase(positions.begin(), positions.end() - static_cast<std::ptrdiff_t>(kMaxPositions));
    LastPositions_ = std::move(positions);
}

void KelLastPositionsLineGizmosDrawer::AddPosition(const engine::Vector3& position, std::size_t keep) {
    // A `keep` of 0 counts as 1, so the new point is always stored.
    keep = std::clamp<std::size_t>(keep, 1, kMaxPositions);
    if (LastPositions_.capacity() < kMaxPositions)
        LastPositions_.reserve(kMaxPositions);
    // Makes room before adding: with 10 points and a `keep` of 4, 7 are erased and the new one
    // makes 4.
    if (LastPositions_.size() >= keep)
        LastPositions_.erase(LastPositions_.begin(),
                             LastPositions_.begin() + static_cast<std::ptrdiff_t>(LastPositions_.size() - keep + 1));
    LastPositions_.push_back(position);
}

void KelLastPositionsLineGizmosDrawer::OnGizmos() {
    // A single point has no line to draw.
    if (LastPositions_.size() < 2)
        return;
    engine::DebugDraw::SetColor(_color);
    for (std::size_t i = 0; i + 1 < LastPositions_.size(); ++i)
        engine::DebugDraw::Line(LastPositions_[i], LastPositions_[i + 1]);
}
