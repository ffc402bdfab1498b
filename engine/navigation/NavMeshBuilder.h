#pragma once

// Private to engine/navigation: the Recast pipeline from boxes to Detour tile data.

#include <vector>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"

namespace engine {

/// Turns oriented boxes into one Detour navigation-mesh tile (a solo mesh: our arenas are small).
class NavMeshBuilder {
public:
    /// Detour tile data (allocated with dtAlloc, to be owned by a dtNavMesh), or null when nothing walkable
    /// came out; `outSize` receives its byte size and `outError` what went wrong.
    static unsigned char* Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings,
                                int& outSize, const char*& outError);
};

}  // namespace engine
