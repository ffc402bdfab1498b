#pragma once

#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

/// Builds the built-in meshes. Triangles wind clockwise seen from outside, with normals and texture
/// coordinates; curved shapes use enough segments to look round at phone sizes.
class PrimitiveMeshes {
public:
    /// The shared mesh of a primitive, built on first use (null for None). Do not change it: every renderer
    /// naming the primitive draws it.
    static const std::shared_ptr<Mesh>& Get(PrimitiveType type);
    /// A new mesh of a primitive that the caller may change.
    static std::shared_ptr<Mesh> Create(PrimitiveType type);
    /// Drops the shared meshes (they are rebuilt when next asked for).
    static void ReleaseShared();
};

}  // namespace engine
