/*
 * Finds the top and right vertices with one linear scan each and mirrors those results for bottom
 * and left, so an asymmetric mesh can yield a point it does not contain.
 */
#include "game/foundation/KelMeshExt.h"

#include "engine/math/Mathf.h"

engine::Vector3 KelMeshExt::GetTopVertex(const engine::Mesh& src) {
    engine::Vector3 top(0.0f, engine::Mathf::NegativeInfinity, 0.0f);
    for (const engine::Vector3& v : src.vertices) {
        // A NaN y compares false here, so such a vertex is never picked.
        if (v.y > top.y)
            top = v;
    }
    return top;
}

engine::Vector3 KelMeshExt::GetRightVertex(const engine::Mesh& src) {
    engine::Vector3 right(engine::Mathf::NegativeInfinity, 0.0f, 0.0f);
    for (const engine::Vector3& v : src.vertices) {
        if (v.x > right.x)
            right = v;
    }
    return right;
}

engine::Vector3 KelMeshExt::GetBottomVertex(const engine::Mesh& src) {
    const engine::Vector3 top = GetTopVertex(src);
    return {top.x, -top.y, top.z};
}

engine::Vector3 KelMeshExt::GetLeftVertex(const engine::Mesh& src) {
    const engine::Vector3 right = GetRightVertex(src);
    return {-right.x, right.y, right.z};
}
