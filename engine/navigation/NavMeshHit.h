#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// The result of a nearest-point query on the navigation mesh.
struct NavMeshHit {
    /// The walkable point found.
    Vector3 position;
    /// Distance from the query point to `position`.
    float distance = 0.0f;
    /// The surface normal at `position` (straight up on our flat meshes).
    Vector3 normal;
    /// Area bit of the polygon found (bit n for area n).
    int mask = 0;
    /// True when a point was found.
    bool hit = false;
};

}  // namespace engine
