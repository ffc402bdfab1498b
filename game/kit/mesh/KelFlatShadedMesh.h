#pragma once

#include <memory>

#include "engine/assets/Mesh.h"

/// Flat shading for meshes whose vertices are shared between faces of different directions (a polyline's slabs):
/// every triangle gets vertices of its own carrying the triangle's normal, so each face is lit evenly and edges
/// stay sharp instead of being smoothed over.
class KelFlatShadedMesh {
public:
    /// Holds only static members.
    KelFlatShadedMesh() = delete;

    /// A copy of `source` with three vertices per triangle, in triangle order, each with its face normal (a
    /// triangle without area gets a zero normal); texture coordinates are carried over when the source has them.
    /// Triangles whose indices lie outside the vertex list are left out.
    static std::shared_ptr<engine::Mesh> From(const engine::Mesh& source);
};
