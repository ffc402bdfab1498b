#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/kit/debug/KelGizmosDrawerBase.h"

/// Marks places (spawn points, for one) with a line from each up 1000 units.
class KelLineDrawerOnPositionsGizmos : public KelGizmosDrawerBase {
    ENGINE_TYPE(KelLineDrawerOnPositionsGizmos, KelGizmosDrawerBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelLineDrawerOnPositionsGizmos() = default;

    /// The marked positions.
    const std::vector<engine::Vector3>& Positions() const { return positions; }
    /// Replaces the marked positions.
    void SetPositions(std::vector<engine::Vector3> value) { positions = std::move(value); }

protected:
    void OnGizmos() override;

private:
    engine::Color color = engine::Color(1, 0, 0, 1);
    std::vector<engine::Vector3> positions;
};
