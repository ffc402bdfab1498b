/*
 * Resolves which mesh an object shows: one set from code wins, and clearing it falls back to the
 * shared primitive.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/PrimitiveMeshes.h"

ENGINE_REGISTER(engine::MeshFilter, "engine.render") {
    Field("mesh", &engine::MeshFilter::mesh);
}

namespace engine {

Mesh* MeshFilter::GetMesh() const {
    if (custom)
        return custom.get();
    return PrimitiveMeshes::Get(mesh).get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> newMesh) {
    custom = std::move(newMesh);
}

}  // namespace engine
