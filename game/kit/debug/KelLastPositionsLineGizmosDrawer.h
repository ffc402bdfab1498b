#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/kit/debug/KelGizmosDrawerBase.h"

/// Draws a path through the positions other code hands it (a trail of where something was), one line from each
/// point to the next. It keeps at most kMaxPositions points: adding one more drops the oldest, so a trail fed every
/// frame stays the same size instead of growing for as long as the game runs.
class KelLastPositionsLineGizmosDrawer : public KelGizmosDrawerBase {
    ENGINE_TYPE(KelLastPositionsLineGizmosDrawer, KelGizmosDrawerBase)
public:
    /// Most points kept.
    static constexpr std::size_t kMaxPositions = 256;

    /// Made when the component is added; its settings come from the scene file.
    KelLastPositionsLineGizmosDrawer() = default;

    /// The points, oldest first.
    const std::vector<engine::Vector3>& LastPositions() const { return LastPositions_; }
    /// Replaces the points (only the last kMaxPositions are kept).
    void SetLastPositions(std::vector<engine::Vector3> positions);
    /// Adds a point at the end, dropping the oldest ones beyond `keep` (at most kMaxPositions).
    void AddPosition(const engine::Vector3& position, std::size_t keep = kMaxPositions);
    /// Forgets every point.
    void ClearPositions() { LastPositions_.clear(); }

protected:
    void OnGizmos() override;

private:
    engine::Color _color = engine::Color(0, 0, 1, 1);
    std::vector<engine::Vector3> LastPositions_;
};
