/*
 * Unshares the vertices of an indexed mesh. From reads the source indices in threes, computes one
 * normal per triangle and appends its three corners, each with that normal, to a new mesh; the
 * source is not changed.
 */
#include "game/kit/mesh/KelFlatShadedMesh.h"

std::shared_ptr<engine::Mesh> KelFlatShadedMesh::From(const engine::Mesh& source) {
    auto flat = std::make_shared<engine::Mesh>(source.Name());
    const std::size_t vertexCount = source.vertices.size();
    // Texture coordinates are matched to vertices by index, so a list of any other length is
    // dropped whole.
    const bool withUv = source.uv.size() == vertexCount && vertexCount > 0;
    flat->vertices.reserve(source.triangles.size());
    flat->normals.reserve(source.triangles.size());
    flat->triangles.reserve(source.triangles.size());
    if (withUv)
        flat->uv.reserve(source.triangles.size());
    // The bound skips an incomplete last group: with 7 indices, triangles start at 0 and 3 and the
    // seventh index is ignored.
    for (std::size_t t = 0; t + 2 < source.triangles.size(); t += 3) {
        const int ia = source.triangles[t];
        const int ib = source.triangles[t + 1];
        const int ic = source.triangles[t + 2];
        auto inside = [vertexCount](int i) { return i >= 0 && static_cast<std::size_t>(i) < vertexCount; };
        if (!inside(ia) || !inside(ib) || !inside(ic))
            continue;
        const engine::Vector3& a = source.vertices[static_cast<std::size_t>(ia)];
        const engine::Vector3& b = source.vertices[static_cast<std::size_t>(ib)];
        const engine::Vector3& c = source.vertices[static_cast<std::size_t>(ic)];
        // The same face rule as Mesh::RecalculateNormals: clockwise triangles face the viewer.
        const engine::Vector3 normal = engine::Vector3::Cross(b - a, c - a).Normalized();
        for (int index : {ia, ib, ic}) {
            // Taken before the vertex is appended, so it equals the new vertex's position; the
            // indices run 0, 1, 2 and on without gaps, even after a skipped triangle.
            flat->triangles.push_back(static_cast<int>(flat->vertices.size()));
            flat->vertices.push_back(source.vertices[static_cast<std::size_t>(index)]);
            flat->normals.push_back(normal);
            if (withUv)
                flat->uv.push_back(source.uv[static_cast<std::size_t>(index)]);
        }
    }
    flat->MarkChanged();
    return flat;
}
