/*
 * Stores the tile data of one bake next to the exact inputs that made it, in a single
 * function-local static that all the calls share. Keep replaces the whole entry, Find answers only
 * when both settings and sources match it, and Clear puts back an empty one. An empty data vector
 * means nothing is remembered.
 */
#include "engine/navigation/NavMeshBakeCache.h"

#include <algorithm>
#include <cstring>

#include <DetourAlloc.h>

namespace engine {

namespace {

struct LastBake {
    std::vector<NavMeshBuildSource> sources;
    NavMeshBuildSettings settings;
    std::vector<unsigned char> data;
};

LastBake& Last() {
    static LastBake last;
    return last;
}

// Exact comparisons: a box moved by the smallest amount bakes anew.
bool Same(const NavMeshBuildSource& a, const NavMeshBuildSource& b) {
    return a.center.Equals(b.center) && a.rotation.Equals(b.rotation) && a.size.Equals(b.size) &&
           a.walkable == b.walkable;
}

bool Same(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.agentClimb == b.agentClimb &&
           a.agentSlope == b.agentSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight;
}

}  // namespace

unsigned char* NavMeshBakeCache::Find(const std::vector<NavMeshBuildSource>& sources,
                                      const NavMeshBuildSettings& settings, int& outSize) {
    const LastBake& last = Last();
    // The four-iterator std::equal also compares lengths, so an added or removed box is a miss.
    // Order counts too: the same boxes listed differently bake anew.
    if (last.data.empty() || !Same(last.settings, settings) ||
        !std::equal(sources.begin(), sources.end(), last.sources.begin(), last.sources.end(),
                    [](const NavMeshBuildSource& a, const NavMeshBuildSource& b) { return Same(a, b); }))
        return nullptr;
    // A dtNavMesh that owns its tile frees it with dtFree, so the copy must come from dtAlloc and
    // not share the vector's memory.
    auto* copy = static_cast<unsigned char*>(dtAlloc(last.data.size(), DT_ALLOC_PERM));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, last.data.data(), last.data.size());
    outSize = static_cast<int>(last.data.size());
    return copy;
}

void NavMeshBakeCache::Keep(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings,
                            const unsigned char* data, int size) {
    LastBake& last = Last();
    last.sources = sources;
    last.settings = settings;
    last.data.assign(data, data + size);
}

void NavMeshBakeCache::Clear() {
    Last() = LastBake{};
}

}  // namespace engine
