/*
 * Derives normals and bounds from a mesh's arrays; RecalculateNormals and Clear bump the version
 * at the end, once the arrays are final.
 */
#include "engine/assets/Mesh.h"

namespace engine {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::Zero());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        auto a = static_cast<std::size_t>(triangles[i]);
        auto b = static_cast<std::size_t>(triangles[i + 1]);
        auto c = static_cast<std::size_t>(triangles[i + 2]);
        // A negative index turns into a huge size_t, so one upper check covers both ends.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
            continue;
        // Clockwise triangles face the viewer in our left-handed world.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // gives the weighting.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        n = n.Normalized();
    MarkChanged();
}

Bounds Mesh::ComputeBounds() const {
    if (vertices.empty())
        return Bounds(Vector3::Zero(), Vector3::Zero());
    Vector3 lo = vertices[0];
    Vector3 hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    // Centre and size: corners (0,0,0) and (2,4,0) give (1,2,0) and (2,4,0).
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

void Mesh::Clear() {
    vertices.clear();
    triangles.clear();
    uv.clear();
    normals.clear();
    MarkChanged();
}

}  // namespace engine
