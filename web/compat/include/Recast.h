#pragma once

// The browser build's Recast may be an older copy of the library (scripts/web-deps says which it built), whose
// triangle rasteriser returns nothing instead of whether it succeeded. The navigation code asks for the bool, so
// here the call answers one either way: the library's own answer where it gives one, otherwise success (that
// copy has no failure path to report). Found ahead of the library's header in the browser build only.

#include_next <Recast.h>

#include <type_traits>

namespace web_recast {

// A template so that only the branch for the library's own answer is compiled.
template <class Context>
bool RasterizeTriangles(Context* context, const float* verts, int vertCount, const int* tris,
                        const unsigned char* areas, int triCount, rcHeightfield& solid, int flagMergeThreshold) {
    using Answer =
        decltype(::rcRasterizeTriangles(context, verts, vertCount, tris, areas, triCount, solid, flagMergeThreshold));
    if constexpr (std::is_void_v<Answer>) {
        ::rcRasterizeTriangles(context, verts, vertCount, tris, areas, triCount, solid, flagMergeThreshold);
        return true;
    } else {
        return ::rcRasterizeTriangles(context, verts, vertCount, tris, areas, triCount, solid, flagMergeThreshold);
    }
}

}  // namespace web_recast

#define rcRasterizeTriangles web_recast::RasterizeTriangles
