#pragma once

// Private to engine/physics: how many substeps a fixed step takes.

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BodyProxy.h"

namespace engine {

/// Splits a fixed step into substeps only where a fast body could otherwise sink too deep into what it hits.
///
/// In one substep a body may travel at most its own thinnest half extent, and at most 0.6 of that plus the
/// thinnest half extent of any object in the world: its centre then never sinks past the surface it hits, nor
/// past the middle of the obstacle, beyond which the contact would push it out on the far side. A body that goes
/// further this step first sweeps its shape along its travel: when nothing it meets on the way would be sunk into
/// deeper than that limit by the end of the step, and no other moving body is near its path, one substep is
/// enough. Otherwise the step is split so that the fastest body keeps to its limit.
class SubstepPlanner {
public:
    SubstepPlanner() { needs.reserve(32); }

    /// Substeps (1..most) for a step of `h` seconds; each body's `velocityBefore` holds its velocity this step.
    int Plan(btCollisionWorld& world, const std::vector<BodyProxy*>& bodies, float h, int most);
    /// Called when an object enters or leaves the world or changes its shape.
    void ObjectsChanged() { ++generation; }

private:
    float ThinnestObjectHalfExtent(btCollisionWorld& world);
    bool TravelIsClear(btCollisionWorld& world, const BodyProxy& b, const btVector3& travel, float limit, float h,
                       float fastestOther) const;

    /// A fast body and the substeps it needs unless its way is clear.
    struct Need {
        const BodyProxy* body;
        float limit;
        int substeps;
    };
    std::vector<Need> needs;

    std::uint64_t generation = 0;
    std::uint64_t thinnestGeneration = ~std::uint64_t{0};
    float thinnest = -1.0f;
};

}  // namespace engine
