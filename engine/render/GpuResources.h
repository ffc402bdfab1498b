#pragma once

// Private to engine/render: device copies of meshes and textures, keyed by the asset's handle.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/GlDevice.h"

namespace engine {

class Mesh;
class Texture;

/// Keeps one vertex array per mesh and one GL texture per texture, uploads again when the asset's version
/// changes, and frees the copies of assets that no longer exist. Slots are plain indices so that renderers
/// can remember theirs; a remembered slot is checked against the asset before use.
class GpuResources {
public:
    /// A mesh on the device; `indexCount` is 0 when the mesh was empty or rejected.
    struct MeshSlot {
        ObjectHandle handle;
        std::uint32_t version = 0;
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
        /// Every triangle's three corners share one normal (a box): the mesh is lit per face.
        bool faceted = false;
    };
    /// A texture on the device.
    struct TextureSlot {
        ObjectHandle handle;
        std::uint32_t version = 0;
        GLuint texture = 0;
    };

    /// The device copy of `mesh`, uploaded when new or changed; `hint` is the caller's remembered slot and
    /// is updated. A mesh with bad triangles is reported once per version and drawn as nothing.
    const MeshSlot& Mesh(const engine::Mesh& mesh, int& hint, const Object* user);
    /// The GL texture of `texture` (uploaded when new or changed).
    GLuint Texture(const engine::Texture& texture, int& hint);
    /// A 1 x 1 white texture for surfaces without one.
    GLuint White();
    /// Frees the copies whose assets are gone (cheap; run once a frame).
    void Collect();
    /// Frees everything (the context is about to go).
    void Release();

private:
    void Upload(MeshSlot& slot, const engine::Mesh& mesh, const Object* user);

    std::vector<MeshSlot> meshes;
    std::vector<TextureSlot> textures;
    std::vector<float> scratch;
    std::vector<std::uint32_t> indexScratch;
    GLuint white = 0;
    int collectCursor = 0;
};

}  // namespace engine
