#pragma once

namespace engine {

/// The agent size and voxel resolution used to bake a navigation mesh.
struct NavMeshBuildSettings {
    /// Agent radius: obstacles are grown by this much (rounded up to whole cells).
    float agentRadius = 0.5f;
    /// Agent height: places with less headroom are not walkable (rounded up to whole cells).
    float agentHeight = 2.0f;
    /// Largest step an agent can climb.
    float agentClimb = 0.4f;
    /// Steepest walkable slope, degrees.
    float agentSlope = 45.0f;
    /// Horizontal voxel size; 0 picks a third of the radius (coarser for very large floors).
    float cellSize = 0.0f;
    /// Vertical voxel size; 0 picks half the cell size.
    float cellHeight = 0.0f;

    /// The project's agent radius and height with the other values at their defaults.
    static NavMeshBuildSettings FromProject();
};

}  // namespace engine
