#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// One oriented box given to the navigation mesh baker: a walkable floor piece, or an obstacle that is carved
/// out of the floor around it by the agent radius.
struct NavMeshBuildSource {
    /// World centre of the box.
    Vector3 center;
    /// World orientation of the box.
    Quaternion rotation = Quaternion::Identity();
    /// Full world size on each of the box's axes.
    Vector3 size = Vector3::One();
    /// True for floor that agents may walk on; false for walls and other obstacles (their tops stay unwalkable).
    bool walkable = true;
};

}  // namespace engine
