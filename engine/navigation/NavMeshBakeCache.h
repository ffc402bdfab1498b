#pragma once

// Private to engine/navigation: the last mesh baked, for bakes that repeat it.

#include <vector>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"

namespace engine {

/// Keeps the tile data of the last bake with the sources and settings it came from, so that baking exactly the
/// same boxes again (a level loaded once more for a restart or a next round) copies the data instead of
/// voxelising the arena again. One entry: levels follow one another.
class NavMeshBakeCache {
public:
    /// A copy of the data baked from exactly these sources and settings (allocated with dtAlloc, to be owned by
    /// a dtNavMesh), or null when the last bake was of something else; `outSize` receives its byte size.
    static unsigned char* Find(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings,
                               int& outSize);
    /// Remembers `data` (copied) as what these sources and settings bake into.
    static void Keep(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings,
                     const unsigned char* data, int size);
    /// Forgets the last bake (benchmarks time real bakes with it).
    static void Clear();
};

}  // namespace engine
