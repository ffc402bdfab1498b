/*
 * Generates the geometry of the built-in shapes and keeps one shared copy of each. Create picks a
 * generator, which feeds points, normals and texture coordinates through a Builder into a new
 * mesh; the Builder settles the winding, so generators only have to supply correct normals. Get
 * fills a slot of a static table through Create on first use, and ReleaseShared empties the table
 * again. The table has no lock.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr int kSegments = 32;  // around the y axis
constexpr int kRings = 16;     // pole to pole

// Appends to a mesh it does not own, which must outlive it.
class Builder {
public:
    explicit Builder(Mesh& mesh) : mesh(mesh) {}

    // The three arrays grow together, so one index addresses a vertex in all of them. The returned
    // index is what Triangle and Quad take.
    int Vertex(const Vector3& p, const Vector3& n, Vector2 uv) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(uv);
        return static_cast<int>(mesh.vertices.size()) - 1;
    }

    // Winds the triangle so that it faces the way its vertex normals point (clockwise seen from there), which
    // keeps every generator free of hand-worked winding rules.
    void Triangle(int a, int b, int c) {
        const Vector3& pa = mesh.vertices[a];
        const Vector3 face = Vector3::Cross(mesh.vertices[b] - pa, mesh.vertices[c] - pa);
        // The cross product's length is twice the area, so this drops triangles smaller than about
        // 5e-7 square units.
        if (face.SqrMagnitude() < 1e-12f)
            return;  // the sliver at a pole adds nothing
        // The sum of the corner normals stands for the outward side. It needs no normalising, as
        // only the sign of the dot product matters.
        const Vector3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (Vector3::Dot(face, outward) < 0.0f)
            std::swap(b, c);
        mesh.triangles.push_back(a);
        mesh.triangles.push_back(b);
        mesh.triangles.push_back(c);
    }

    // The corners must follow the perimeter in either direction, because the split runs along the
    // diagonal from a to c.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A flat rectangle centred on `centre`, facing `normal`, spanning ±u and ±v.
    void FlatQuad(const Vector3& centre, const Vector3& normal, const Vector3& u, const Vector3& v) {
        const int a = Vertex(centre - u - v, normal, {0, 0});
        const int b = Vertex(centre - u + v, normal, {0, 1});
        const int c = Vertex(centre + u + v, normal, {1, 1});
        const int d = Vertex(centre + u - v, normal, {1, 0});
        Quad(a, b, c, d);
    }

private:
    Mesh& mesh;
};

// Unit vector at angle theta down from +y and phi around the y axis, starting at +x and turning
// towards +z. Being of unit length, it serves as the normal and, halved, as the position.
Vector3 OnSphere(float theta, float phi) {
    return Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
}

// Each face gets four vertices of its own, 24 in all, so that normals stay flat and edges stay
// sharp.
void BuildBox(Builder& b) {
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * sign;
            const Vector3 u = axes[(axis + 1) % 3] * 0.5f;
            const Vector3 v = axes[(axis + 2) % 3] * 0.5f;
            b.FlatQuad(n * 0.5f, n, u, v);
        }
    }
}

// Rings of a sphere of radius 0.5 from the north pole down; a capsule pulls the two halves apart by
// `stretch` and repeats the equator so that each half keeps its own.
void BuildRound(Builder& b, float stretch) {
    std::vector<std::pair<float, float>> rings;  // (theta, y offset)
    for (int i = 0; i <= kRings / 2; ++i)
        rings.emplace_back(Mathf::PI * static_cast<float>(i) / kRings, stretch);
    // A sphere starts its lower half at ring 9, giving 17 rings. A capsule starts again at ring 8,
    // giving 18, and the band between its two equators becomes the straight wall.
    for (int i = kRings / 2 + (stretch > 0.0f ? 0 : 1); i <= kRings; ++i)
        rings.emplace_back(Mathf::PI * static_cast<float>(i) / kRings, -stretch);
    const float totalHeight = 1.0f + 2.0f * stretch;
    std::vector<int> previous;
    std::vector<int> current;
    for (const auto& [theta, offset] : rings) {
        current.clear();
        // Runs one step past the last segment: the 33rd vertex sits on the first but has u = 1, so
        // the texture does not run backwards across the seam.
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
            const Vector3 n = OnSphere(theta, phi);
            const Vector3 p = n * 0.5f + Vector3(0, offset, 0);
            // The v coordinate follows height: on a capsule (total height 2) the upper equator at
            // y = 0.5 gets 0.5 / 2 + 0.5 = 0.75.
            current.push_back(b.Vertex(p, n, {static_cast<float>(s) / kSegments, p.y / totalHeight + 0.5f}));
        }
        if (!previous.empty()) {
            for (int s = 0; s < kSegments; ++s)
                b.Quad(previous[s], previous[s + 1], current[s + 1], current[s]);
        }
        std::swap(previous, current);
    }
}

// The side and the caps share no vertices, since the rim needs a radial normal for the side and a
// vertical one for the cap.
void BuildCylinder(Builder& b) {
    int lastTop = -1;
    int lastBottom = -1;
    for (int s = 0; s <= kSegments; ++s) {
        const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
        const Vector3 n(std::cos(phi), 0, std::sin(phi));
        const float u = static_cast<float>(s) / kSegments;
        const int top = b.Vertex(n * 0.5f + Vector3(0, 1, 0), n, {u, 1});
        const int bottom = b.Vertex(n * 0.5f - Vector3(0, 1, 0), n, {u, 0});
        if (lastTop >= 0)
            b.Quad(lastTop, top, bottom, lastBottom);
        lastTop = top;
        lastBottom = bottom;
    }
    for (float sign : {1.0f, -1.0f}) {
        const Vector3 n(0, sign, 0);
        // The cap's normal doubles as its centre point, because the half height is 1.
        const int centre = b.Vertex(n, n, {0.5f, 0.5f});
        int last = -1;
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
            const Vector3 rim(std::cos(phi) * 0.5f, sign, std::sin(phi) * 0.5f);
            const int v = b.Vertex(rim, n, {rim.x + 0.5f, rim.z + 0.5f});
            if (last >= 0)
                b.Triangle(centre, last, v);
            last = v;
        }
    }
}

// Indexed by the enum value: None is 0 and Quad is 6, so eight slots hold them all, and Cube
// shares the slot of Box.
std::shared_ptr<Mesh>& Shared(PrimitiveType type) {
    static std::shared_ptr<Mesh> meshes[8];
    return meshes[static_cast<int>(type) & 7];
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMeshes::Create(PrimitiveType type) {
    if (type == PrimitiveType::None)
        return nullptr;
    auto mesh = std::make_shared<Mesh>(EnumToText(type));
    Builder b(*mesh);
    switch (type) {
        case PrimitiveType::Box:
            BuildBox(b);
            break;
        case PrimitiveType::Sphere:
            BuildRound(b, 0.0f);
            break;
        case PrimitiveType::Capsule:
            BuildRound(b, 0.5f);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(b);
            break;
        case PrimitiveType::Plane:
            // The two vectors are half extents, so 5 gives a side of 10.
            b.FlatQuad(Vector3::Zero(), Vector3::Up(), Vector3(5, 0, 0), Vector3(0, 0, 5));
            break;
        case PrimitiveType::Quad:
            b.FlatQuad(Vector3::Zero(), Vector3::Back(), Vector3(0.5f, 0, 0), Vector3(0, 0.5f, 0));
            break;
        case PrimitiveType::None:
            break;
    }
    mesh->MarkChanged();
    return mesh;
}

// The returned reference is to the table slot itself, so it reads null after ReleaseShared until
// the primitive is asked for again. The slot for None stays null.
const std::shared_ptr<Mesh>& PrimitiveMeshes::Get(PrimitiveType type) {
    std::shared_ptr<Mesh>& slot = Shared(type);
    if (!slot && type != PrimitiveType::None)
        slot = Create(type);
    return slot;
}

// Drops only the table's own references: a mesh held elsewhere by shared_ptr lives on, but raw
// pointers from MeshFilter::GetMesh do not keep one alive.
void PrimitiveMeshes::ReleaseShared() {
    for (int i = 0; i < 8; ++i)
        Shared(static_cast<PrimitiveType>(i)).reset();
}

}  // namespace engine
