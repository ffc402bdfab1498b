#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/reflect/Enum.h"

namespace engine {

/// Whether a path reaches its target.
enum class NavMeshPathStatus : int {
    PathComplete = 0,  ///< The path ends at the target.
    PathPartial = 1,   ///< The target cannot be reached; the path ends at the nearest reachable point.
    PathInvalid = 2,   ///< No path (no mesh, or a point far from it).
};

/// A planned path: the corners of the straight path from start to end.
struct NavMeshPath {
    /// Corner points, start first and end last.
    std::vector<Vector3> corners;
    /// Whether the path reaches its target.
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    /// Length of the polyline through the corners.
    float Length() const;
};

}  // namespace engine

ENGINE_ENUM(engine::NavMeshPathStatus, PathComplete, PathPartial, PathInvalid);
