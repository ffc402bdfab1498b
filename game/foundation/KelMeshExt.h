#pragma once

#include "engine/assets/Mesh.h"
#include "engine/math/Vector3.h"

/// Extreme vertices of a mesh.
class KelMeshExt {
public:
    /// Holds only static members.
    KelMeshExt() = delete;

    /// The vertex with the greatest y, the first on ties; (0, −∞, 0) for a mesh without vertices.
    static engine::Vector3 GetTopVertex(const engine::Mesh& src);
    /// The vertex with the greatest x, the first on ties; (−∞, 0, 0) for a mesh without vertices.
    static engine::Vector3 GetRightVertex(const engine::Mesh& src);
    /// The top vertex with its y negated: (x, −y, z) of GetTopVertex, not a search for the lowest vertex.
    static engine::Vector3 GetBottomVertex(const engine::Mesh& src);
    /// The right vertex with its x negated: (−x, y, z) of GetRightVertex, not a search for the leftmost vertex.
    static engine::Vector3 GetLeftVertex(const engine::Mesh& src);
};
