#pragma once

// Private to engine/physics: process-wide physics settings, back to the project's values after a reset.

#include <array>
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {

/// Gravity, the layer collision matrix and the query and substep options in force.
struct PhysicsSettings {
    Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f);
    /// Bit b of row a is set when layers a and b collide.
    std::array<std::uint32_t, 32> layerCollides{};
    bool queriesHitTriggers = true;
    int substeps = 4;

    /// The settings in force, read from the project settings on first use after a reset.
    static PhysicsSettings& Get();
    /// Forgets run-time changes; the next Get() reads the project settings again.
    static void Reset();

    bool LayersCollide(int a, int b) const { return (layerCollides[a & 31] >> (b & 31) & 1u) != 0; }
};

}  // namespace engine
