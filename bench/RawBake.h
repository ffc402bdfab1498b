/*
 * Turns boxes into triangles, voxelises them into a heightfield, and works through regions and
 * contours to a polygon mesh that Detour packs into one block of tile data. RawBake does all this
 * in one call and keeps its intermediates local, so calls share no state. Each stage reads what
 * earlier ones produced, so their order is fixed. Sizes come in as world units and are converted
 * to cells for the Recast stages, while Detour gets the world values again.
 */
#pragma once

// A navigation-mesh bake written straight against Recast and Detour's data builder, with the cell sizes and
// limits our navigation layer uses, so a benchmark can hold our bake and level load against the libraries'
// own cost. Header-only: each benchmark program is one source file.

#include <algorithm>
#include <cmath>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace bench {

/// One axis-aligned or rotated box for the raw bake: its eight corners in world space and whether it is floor.
struct RawBakeBox {
    float corners[8][3];
    bool walkable;
};

/// Detour tile data for the boxes (free with dtFree), or null; `outSize` gets its size.
inline unsigned char* RawBake(const std::vector<RawBakeBox>& boxes, int& outSize, float agentRadius = 0.5f,
                              float agentHeight = 2.0f) {
    outSize = 0;
    const float climb = 0.4f, slope = 45.0f;
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // With corner index bit 0 stepping along x, bit 1 along y and bit 2 along z, this winding
    // turns the normals outwards. Face {2, 6, 3} then points up, which the slope test needs to
    // accept it as floor.
    static const int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                      {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const RawBakeBox& b : boxes) {
        // Taken before the corners go in: the second box gets base 8, so its face {0, 2, 1} is
        // stored as 8, 10, 9.
        const int base = static_cast<int>(verts.size() / 3);
        for (const auto& c : b.corners)
            verts.insert(verts.end(), c, c + 3);
        const std::size_t first = tris.size() / 3;
        for (const auto& f : kFaces)
            tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
        // Marking changes only triangles within the slope limit, so the sides and underside of a
        // level floor box keep this null area.
        areas.resize(tris.size() / 3, RC_NULL_AREA);
        if (b.walkable)
            rcMarkWalkableTriangles(nullptr, slope, verts.data(), static_cast<int>(verts.size() / 3),
                                    tris.data() + first * 3, 12, areas.data() + first);
    }
    const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // A third of the radius, unless the longer side would then need over 1500 cells: 600 units
    // give 600 / 1500 = 0.4 instead of 0.167.
    cfg.cs = std::max(agentRadius / 3.0f, std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]) / 1500.0f);
    cfg.ch = cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = slope;
    // Height and radius round up and climb rounds down, to stay on the strict side: with 0.4
    // cells, a radius of 0.5 is 1.25 cells and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmax[1] += agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    // Erosion comes before the distance field and regions, so that both are built from the floor
    // the agent's centre can reach.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast's walkable area is 63, too large for the shift below. Mapped to 0, it gives flag
        // 1 << 0 = 1.
        if (pmesh->areas[i] == RC_WALKABLE_AREA)
            pmesh->areas[i] = 0;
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
    params.walkableHeight = agentHeight;
    params.walkableRadius = agentRadius;
    params.walkableClimb = climb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    // The parameters only point into the two meshes, so these must live until this call has copied
    // them.
    if (pmesh->npolys == 0 || !dtCreateNavMeshData(&params, &data, &outSize))
        data = nullptr;
    rcFreePolyMeshDetail(dmesh);
    rcFreePolyMesh(pmesh);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
    return data;
}

}  // namespace bench
