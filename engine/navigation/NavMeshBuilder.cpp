/*
 * Bakes boxes into a single Detour tile by running the Recast stages in sequence. Boxes become
 * triangles, triangles become voxels, and the voxels are filtered, eroded and split into regions
 * whose contours give the polygons and the detail mesh. Each stage reads what an earlier one
 * produced, so their order is fixed. A failing stage sets outError and returns null, and the
 * intermediate objects free themselves on the way out.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine {

namespace {

// Polygons get flag bit n for area n, so a query filter's include flags act as an area mask. The Debian
// Recast leaves flags at 0, which the default filter rejects.
constexpr unsigned char kWalkableArea = 0;

// One deleter with an overload per Recast type lets Owned<T> pick the matching free function, so
// early returns need no cleanup code.
struct Deleters {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleters>;

// Appends the box's 8 corners and 12 triangles to the shared arrays. Indices are offset by the
// number of vertices already there, so the boxes can be rasterised together.
void AddBox(const NavMeshBuildSource& s, std::vector<float>& verts, std::vector<int>& tris) {
    const int base = static_cast<int>(verts.size() / 3);
    // Taking absolute sizes keeps the winding right: a negative size on one axis would mirror the
    // corners and turn the faces inside out.
    const Vector3 h = Vector3(std::fabs(s.size.x), std::fabs(s.size.y), std::fabs(s.size.z)) * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 (binary
        // 101) is +x, -y, +z. The face table below relies on this numbering.
        const Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        const Vector3 w = s.center + s.rotation * local;
        verts.push_back(w.x);
        verts.push_back(w.y);
        verts.push_back(w.z);
    }
    // Counter-clockwise seen from outside (Recast takes that as the front face).
    static const int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                      {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : kFaces) {
        tris.push_back(base + f[0]);
        tris.push_back(base + f[1]);
        tris.push_back(base + f[2]);
    }
}

}  // namespace

unsigned char* NavMeshBuilder::Build(const std::vector<NavMeshBuildSource>& sources,
                                     const NavMeshBuildSettings& settings, int& outSize, const char*& outError) {
    outSize = 0;
    outError = nullptr;
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Per box: 8 corners of 3 floats make 24, and 12 triangles of 3 indices make 36.
    verts.reserve(sources.size() * 24);
    tris.reserve(sources.size() * 36);
    bool anyWalkable = false;
    for (const NavMeshBuildSource& s : sources) {
        const std::size_t first = tris.size() / 3;
        AddBox(s, verts, tris);
        // New triangles start as unwalkable. Obstacles keep that area but are still rasterised, so
        // they take up space in the height field.
        areas.resize(tris.size() / 3, RC_NULL_AREA);
        if (s.walkable) {
            // Marks only triangles whose normal is within the slope limit, so a level floor box
            // gets a walkable top while its sides and underside stay unwalkable.
            rcMarkWalkableTriangles(nullptr, settings.agentSlope, verts.data(), static_cast<int>(verts.size() / 3),
                                    tris.data() + first * 3, 12, areas.data() + first);
            anyWalkable = true;
        }
    }
    // Also catches an empty source list, before the bounds are computed from vertices that do not
    // exist.
    if (!anyWalkable) {
        outError = "no walkable source";
        return nullptr;
    }

    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), bmin, bmax);
    // The lower bound keeps the derived cell size above zero, since it is a divisor further down.
    const float radius = std::max(settings.agentRadius, 0.01f);
    float cs = settings.cellSize > 0.0f ? settings.cellSize : radius / 3.0f;
    // Keep very large floors to a grid Recast bakes in reasonable time and memory.
    cs = std::max(cs, std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]) / 1500.0f);
    // With the defaults, radius 0.5 gives cs = 0.167 and ch = 0.083. A floor 300 units long raises
    // cs to 300 / 1500 = 0.2, and ch to 0.1.
    const float ch = settings.cellHeight > 0.0f ? settings.cellHeight : cs * 0.5f;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Recast wants these in cells. Height and radius round up and climb rounds down, so rounding
    // never admits a lower gap or a taller step than asked for. A climb of 0.4 at ch 0.083 is 4.8
    // cells and becomes 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(radius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their world size follows cs: 64 cells at cs 0.167
    // cover about 1.8 square units. Smaller isolated regions are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts at most 6 vertices per polygon, so a larger value would make
    // dtCreateNavMeshData fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // Room above the highest top so the agent height fits there too.
    cfg.bmax[1] += settings.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        outError = "could not make the height field";
        return nullptr;
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(tris.size() / 3), *solid, cfg.walkableClimb)) {
        outError = "could not rasterise the sources";
        return nullptr;
    }
    // The order matters: the first filter can make spans walkable, while the next two only take
    // walkability away and must see its result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        outError = "could not compact the height field";
        return nullptr;
    }
    // The compact field holds what the later stages need, so the large voxel field is released
    // early to lower peak memory.
    solid.reset();
    // Erosion comes first so that regions form only where an agent's centre fits, and
    // rcBuildRegions needs the distance field. The border size is 0 because there are no
    // neighbouring tiles.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        outError = "could not build regions";
        return nullptr;
    }
    Owned<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        outError = "could not trace contours";
        return nullptr;
    }
    Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        outError = "could not build polygons";
        return nullptr;
    }
    Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        outError = "could not build the detail mesh";
        return nullptr;
    }
    // Detour would refuse an empty mesh as well; checking here gives the caller a more useful
    // message.
    if (pmesh->npolys == 0) {
        outError = "no walkable area is left once obstacles are grown by the agent radius";
        return nullptr;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // RC_WALKABLE_AREA is 63, too large a shift for the 16-bit flags. Mapped to area 0 it
        // yields flag 1 << 0 = 1.
        if (pmesh->areas[i] == RC_WALKABLE_AREA)
            pmesh->areas[i] = kWalkableArea;
        pmesh->flags[i] = static_cast<unsigned short>(1u << pmesh->areas[i]);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes the agent's size in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = radius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    // On success the buffer comes from dtAlloc and passes to the caller.
    if (!dtCreateNavMeshData(&params, &data, &outSize)) {
        outError = "could not make the Detour data";
        return nullptr;
    }
    return data;
}

}  // namespace engine
