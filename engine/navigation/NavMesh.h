#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/scene/Scene.h"

namespace engine {

/// The navigation mesh of the loaded level and the queries on it.
///
/// A scene with NavigationStatic markers gets its mesh baked when it loads, after its objects exist and before
/// their creation and enable hooks, so agents that enable at load find it. The mesh goes away when that scene
/// unloads or the runtime resets. Live agents are placed again whenever the mesh is replaced.
class NavMesh {
public:
    /// Every area (bit n is area n).
    static constexpr int kAllAreas = -1;

    /// Replaces the mesh with one baked from `sources`; false (and the old mesh gone) when nothing walkable
    /// came out of them. Not tied to any scene.
    static bool Bake(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings);
    /// Appends the sources of a scene: box colliders (no rigid body, not triggers) under NavigationStatic
    /// markers, on objects whose own and ancestors' active flags are on.
    static void CollectSources(Scene scene, std::vector<NavMeshBuildSource>& outSources);
    /// Bakes the mesh of `scene` with the project's agent size; false when the scene has no markers.
    static bool BakeScene(Scene scene);
    /// Drops the mesh; agents leave it.
    static void Clear();
    /// True while there is a mesh.
    static bool HasMesh();

    /// Finds the walkable point nearest to `source` within `maxDistance` over the areas of `areaMask`.
    static bool SamplePosition(const Vector3& source, NavMeshHit& outHit, float maxDistance, int areaMask = kAllAreas);
    /// Plans a path from `from` to `to` (both snapped to the mesh within two units); false when either point
    /// is off the mesh. A target that cannot be reached gives a partial path to the nearest reachable point.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& outPath, int areaMask = kAllAreas);
    /// Paths planned for agents by SetDestination since the program started (a benchmark's raw side plans as
    /// many).
    static long long PathsPlanned();
};

}  // namespace engine
