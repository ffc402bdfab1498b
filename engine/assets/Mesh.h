#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Triangle geometry: vertex positions, triangles as index triples, optional texture coordinates and
/// normals. Renderers compute normals when none are given.
class Mesh final : public Object {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) { name = std::move(meshName); }

    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    std::vector<Vector3> normals;

    /// Bumped by MarkChanged so that renderers re-upload the geometry.
    std::uint32_t Version() const { return version; }
    /// Tells users of the mesh that its arrays changed.
    void MarkChanged() { ++version; }
    /// Recomputes `normals` as the area-weighted average of the adjacent face normals.
    void RecalculateNormals();
    /// The axis-aligned box around the vertices (empty at the origin when there are none).
    Bounds ComputeBounds() const;
    /// Empties every array.
    void Clear();

private:
    std::uint32_t version = 1;
};

}  // namespace engine
