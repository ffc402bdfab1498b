/*
 * Turns mesh and texture assets into GL objects and hands back the copy a draw needs. Lookups go
 * through FindSlot, which finds or claims a slot by asset handle; the slot's stored version then
 * decides whether the data is uploaded again. Collect empties slots of vanished assets in place
 * instead of erasing them, so the indices callers remember stay in range until Release clears the
 * lists. Lookups, Collect and Release need the GL context to be current.
 */
#include "engine/render/GpuResources.h"

#include <string>

#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Tries the remembered index first, then searches for the handle, then claims an emptied slot, and
// only then grows the list. The hint is compared by handle because its slot may since have been
// emptied and given to another asset. Any hint outside the list, such as -1, simply leads to the
// search.
template <class Slot>
int FindSlot(std::vector<Slot>& slots, ObjectHandle handle, int hint) {
    if (hint >= 0 && hint < static_cast<int>(slots.size()) && slots[static_cast<std::size_t>(hint)].handle == handle)
        return hint;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].handle == handle)
            return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].handle == ObjectHandle{}) {
            slots[i].handle = handle;
            // Version 0 stands for "nothing uploaded yet"; the caller uploads because the asset's
            // version differs from it.
            slots[i].version = 0;
            return static_cast<int>(i);
        }
    }
    slots.emplace_back();
    slots.back().handle = handle;
    return static_cast<int>(slots.size()) - 1;
}

// Face normals averaged per vertex, for meshes that came without normals.
void ComputeNormals(const Mesh& mesh, std::vector<Vector3>& out) {
    // Indices are used unchecked here, so Upload must have validated them first. A vertex that no
    // triangle uses keeps a zero sum.
    out.assign(mesh.vertices.size(), Vector3::Zero());
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const auto a = static_cast<std::size_t>(mesh.triangles[t]);
        const auto b = static_cast<std::size_t>(mesh.triangles[t + 1]);
        const auto c = static_cast<std::size_t>(mesh.triangles[t + 2]);
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger faces weigh more. A right triangle with legs 2 and 3 adds a vector of length 6,
        // one with legs 1 and 1 a vector of length 1.
        const Vector3 n = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        out[a] += n;
        out[b] += n;
        out[c] += n;
    }
    for (Vector3& n : out)
        n = n.Normalized();
}

}  // namespace

// The returned reference points into the slot list, so a later call that appends a slot can
// invalidate it; use it before asking for another mesh.
const GpuResources::MeshSlot& GpuResources::Mesh(const engine::Mesh& mesh, int& hint, const Object* user) {
    hint = FindSlot(meshes, mesh.Handle(), hint);
    MeshSlot& slot = meshes[static_cast<std::size_t>(hint)];
    if (slot.version != mesh.Version())
        Upload(slot, mesh, user);
    return slot;
}

void GpuResources::Upload(MeshSlot& slot, const engine::Mesh& mesh, const Object* user) {
    // The version is recorded before validation, so a rejected mesh is not checked and reported
    // again until it changes. With the count at 0, each early return leaves nothing to draw, while
    // GL objects from an earlier version stay in the slot for reuse.
    slot.version = mesh.Version();
    slot.indexCount = 0;
    slot.faceted = false;
    const std::size_t vertexCount = mesh.vertices.size();
    const std::string where = "mesh \"" + mesh.Name() + "\"" + (user != nullptr ? " of " + user->Name() : "");
    if (mesh.triangles.size() % 3 != 0) {
        Log::Error(where + " has " + std::to_string(mesh.triangles.size()) +
                       " triangle indices, which is not a multiple of 3; it is not drawn",
                   user);
        return;
    }
    // This must run before ComputeNormals and the faceted test, which index arrays by these
    // values, and before negative values could turn into huge unsigned ones.
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        const int index = mesh.triangles[i];
        if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) {
            Log::Error(where + ": triangle index " + std::to_string(i) + " is " + std::to_string(index) +
                           ", outside its " + std::to_string(vertexCount) + " vertices; it is not drawn",
                       user);
            return;
        }
    }
    if (mesh.triangles.empty())
        return;

    std::vector<Vector3> computed;
    const std::vector<Vector3>* normals = &mesh.normals;
    // Normals are used only when there is exactly one per vertex; a partial list is ignored as a
    // whole and replaced by computed ones.
    if (mesh.normals.size() != vertexCount) {
        ComputeNormals(mesh, computed);
        normals = &computed;
    }
    const bool hasUv = mesh.uv.size() == vertexCount;
    // Eight floats per vertex, interleaved as position, normal, uv. The scratch vectors are
    // members so that their memory is reused between uploads.
    scratch.resize(vertexCount * 8);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        float* v = &scratch[i * 8];
        const Vector3& p = mesh.vertices[i];
        const Vector3& n = (*normals)[i];
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = n.x, v[4] = n.y, v[5] = n.z;
        v[6] = hasUv ? mesh.uv[i].x : 0.0f;
        v[7] = hasUv ? mesh.uv[i].y : 0.0f;
    }
    indexScratch.assign(mesh.triangles.begin(), mesh.triangles.end());
    // The comparison is exact and stops at the first triangle whose corners differ. A cube with 24
    // vertices and per-face normals passes; one with 8 shared vertices and averaged normals does
    // not.
    slot.faceted = true;
    for (std::size_t i = 0; i < indexScratch.size() && slot.faceted; i += 3) {
        const Vector3& a = (*normals)[indexScratch[i]];
        const Vector3& b = (*normals)[indexScratch[i + 1]];
        const Vector3& c = (*normals)[indexScratch[i + 2]];
        slot.faceted = a.x == b.x && a.y == b.y && a.z == b.z && a.x == c.x && a.y == c.y && a.z == c.z;
    }

    // Names are generated once per slot; later versions refill the same buffers.
    if (slot.vao == 0) {
        glGenVertexArrays(1, &slot.vao);
        glGenBuffers(1, &slot.vbo);
        glGenBuffers(1, &slot.ibo);
    }
    glBindVertexArray(slot.vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                 GL_STATIC_DRAW);
    // The vertex array records the element buffer binding, so this has to happen while slot.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch.size() * sizeof(std::uint32_t)),
                 indexScratch.data(), GL_STATIC_DRAW);
    // The stride is 32 bytes, with the normal at byte 12 and the uv at byte 24. Attribute
    // locations 0, 1 and 2 must match the shaders' inputs.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    slot.indexCount = static_cast<GLsizei>(indexScratch.size());
}

// Pixel data shorter than width x height x 4 bytes gets the white texture and claims no slot; 64 x
// 32 needs 8192 bytes. An unchanged texture is returned without being bound, so the caller has to
// bind the result itself.
GLuint GpuResources::Texture(const engine::Texture& texture, int& hint) {
    if (texture.Width() <= 0 || texture.Height() <= 0 ||
        texture.Rgba().size() < static_cast<std::size_t>(texture.Width()) * texture.Height() * 4)
        return White();
    hint = FindSlot(textures, texture.Handle(), hint);
    TextureSlot& slot = textures[static_cast<std::size_t>(hint)];
    if (slot.version != texture.Version()) {
        slot.version = texture.Version();
        if (slot.texture == 0)
            glGenTextures(1, &slot.texture);
        glBindTexture(GL_TEXTURE_2D, slot.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go up from the bottom in both our textures and GL's, so no flip is needed.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.Rgba().data());
        // Mipmaps are built from level 0, so this follows the upload and is repeated for each new
        // version; the minifying filter below reads them.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return slot.texture;
}

GLuint GpuResources::White() {
    if (white == 0) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // GL's default minifying filter expects mipmaps, which this texture lacks; without this
        // line it would be incomplete and not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white;
}

void GpuResources::Collect() {
    // A few slots per frame keep the cost flat however many assets there are.
    for (int n = 0; n < 8; ++n) {
        const int total = static_cast<int>(meshes.size() + textures.size());
        if (total == 0)
            return;
        // The cursor runs over meshes and then textures as one list: with 5 meshes and 3 textures,
        // 6 means textures[1]. The modulo also brings it back into range after the lists were
        // cleared.
        collectCursor = (collectCursor + 1) % total;
        if (collectCursor < static_cast<int>(meshes.size())) {
            MeshSlot& s = meshes[static_cast<std::size_t>(collectCursor)];
            // Emptied slots have a default handle and are skipped. A rejected mesh may still have
            // names of 0, which GL ignores on deletion.
            if (s.handle != ObjectHandle{} && Object::Resolve(s.handle) == nullptr) {
                glDeleteVertexArrays(1, &s.vao);
                glDeleteBuffers(1, &s.vbo);
                glDeleteBuffers(1, &s.ibo);
                // Resetting the slot lets FindSlot claim it again and keeps the old names from
                // being deleted twice.
                s = MeshSlot();
            }
        } else {
            TextureSlot& s = textures[static_cast<std::size_t>(collectCursor) - meshes.size()];
            if (s.handle != ObjectHandle{} && Object::Resolve(s.handle) == nullptr) {
                glDeleteTextures(1, &s.texture);
                s = TextureSlot();
            }
        }
    }
}

// Clearing the lists and `white` drops the dead names, so later lookups create fresh objects and
// old hints fail their check.
void GpuResources::Release() {
    for (MeshSlot& s : meshes) {
        if (s.vao != 0) {
            glDeleteVertexArrays(1, &s.vao);
            glDeleteBuffers(1, &s.vbo);
            glDeleteBuffers(1, &s.ibo);
        }
    }
    for (TextureSlot& s : textures) {
        if (s.texture != 0)
            glDeleteTextures(1, &s.texture);
    }
    if (white != 0)
        glDeleteTextures(1, &white);
    meshes.clear();
    textures.clear();
    white = 0;
}

}  // namespace engine
