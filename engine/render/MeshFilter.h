#pragma once

#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/render/PrimitiveType.h"
#include "engine/scene/Component.h"

namespace engine {

/// Says which mesh its object's MeshRenderer draws: a built-in primitive named in the scene file
/// (`"mesh": "Capsule"`), or a mesh that code made and set. A mesh set by code wins over the primitive.
class MeshFilter final : public Component {
    ENGINE_TYPE(MeshFilter, Component)
public:
    /// The built-in mesh to draw when no mesh was set by code.
    PrimitiveType mesh = PrimitiveType::None;

    /// The mesh to draw: the one set by code, else the primitive's shared mesh, else null.
    Mesh* GetMesh() const;
    /// Draws `custom` instead of the primitive (null goes back to the primitive). Normals are computed by
    /// the renderer when the mesh has none; call MarkChanged on the mesh after editing its arrays.
    void SetMesh(std::shared_ptr<Mesh> custom);
    /// The mesh set by code, or null.
    const std::shared_ptr<Mesh>& SharedMesh() const { return custom; }

private:
    std::shared_ptr<Mesh> custom;
};

}  // namespace engine
