#pragma once

// Private to engine/render: camera-facing quads (particles) and ribbons (line renderers) for one camera,
// built on the CPU each frame into reused buffers and drawn in one go.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

/// Collects see-through geometry that faces the camera.
class EffectsBatch {
public:
    /// One vertex: position, texture coordinate (0..1 across a particle, for its round shape) and colour.
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };

    /// Starts a batch for a camera at `eye` whose right and up axes are given.
    void Begin(const Vector3& eye, const Vector3& right, const Vector3& up);
    /// A round particle of diameter `size` centred on `center`.
    void Billboard(const Vector3& center, float size, const Color& color);
    /// A round soft disc of diameter `size` lying flat (in the world's x-z plane) centred on `center`.
    void FlatDisc(const Vector3& center, float size, const Color& color);
    /// A ribbon through `count` points whose width and colour blend from start to end.
    void Ribbon(const Vector3* points, int count, float startWidth, float endWidth, const Color& startColor,
                const Color& endColor);
    /// Calls `collect` for every effect component to draw (fills the batch through Billboard and Ribbon).
    void CollectSceneEffects();

    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<Vertex>& RibbonVertices() const { return ribbonVertices; }
    void Clear() {
        vertices.clear();
        ribbonVertices.clear();
    }

private:
    void Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, std::vector<Vertex>& out);

    std::vector<Vertex> vertices;        // particles: round falloff
    std::vector<Vertex> ribbonVertices;  // ribbons: solid
    Vector3 eye;
    Vector3 right;
    Vector3 up;
};

}  // namespace engine
