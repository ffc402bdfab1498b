/*
 * Builds a solid slab mesh from a polyline and installs it on the object. Rebuild copies points to
 * built, closing the loop if asked, and passes them to the generator; the mesh comes back through
 * HandleOnMeshGenerated, which replaces the slab objects, sets the mesh filter, adds the colliders
 * and then raises onShapeChanged. When the generator throws, Rebuild falls back on Clear.
 * Generator finds or adds the generator and starts listening to it, so it has to run before
 * anything is generated.
 */
#include "game/kit/mesh/KelPolylineShape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "game/kit/mesh/KelFlatShadedMesh.h"
#include "game/kit/mesh/KelMeshGenerator.h"

ENGINE_REGISTER(KelPolylineShape, "game.kit") {
    Field("points", &KelPolylineShape::points);
    Field("closed", &KelPolylineShape::closed);
    Field("flatShading", &KelPolylineShape::flatShading);
    Field("colliders", &KelPolylineShape::colliders);
    Field("slabMaterial", &KelPolylineShape::slabMaterial);
}

void KelPolylineShape::OnCreate() {
    Generator();
    if (!points.empty())
        Rebuild();
}

void KelPolylineShape::OnTeardown() {
    if (KelMeshGenerator* g = generator.Get())
        g->OnMeshGenerated().Remove(handlerId);
    handlerId = 0;
}

KelMeshGenerator* KelPolylineShape::Generator() {
    if (KelMeshGenerator* g = generator.Get())
        return g;
    // Listening starts with the generator found: one that was replaced is listened to afresh.
    KelMeshGenerator* g = GetComponent<KelMeshGenerator>();
    if (g == nullptr)
        g = GetGameObject()->AddComponent<KelMeshGenerator>();
    generator = g;
    // Reached only when no cached generator is left, so repeated calls do not add a second
    // handler. The handler captures this, which is why OnTeardown removes it.
    handlerId = g->OnMeshGenerated().Add([this](KelMeshGeneratorMeshData& data) { HandleOnMeshGenerated(data); });
    return g;
}

bool KelPolylineShape::SetPoints(std::span<const engine::Vector2> value) {
    points.assign(value.begin(), value.end());
    return Rebuild();
}

void KelPolylineShape::Clear() {
    points.clear();
    built.clear();
    RemoveSlabObjects();
    slabCount = 0;
    if (auto* filter = GetComponent<engine::MeshFilter>())
        filter->SetMesh(nullptr);
    onShapeChanged.Invoke();
}

bool KelPolylineShape::Rebuild() {
    built = points;
    // Four corners of a closed square become five points, the last equal to the first. A line that
    // already returns to its start gets no repeat, nor does one of two points, which would only
    // double back.
    if (closed && built.size() > 2 && !built.front().Equals(built.back()))
        built.push_back(built.front());
    KelMeshGenerator* g = Generator();
    try {
        g->Generate(built);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error("The polyline shape on '" + GetGameObject()->Name() + "' makes no mesh: " + error.what(),
                           this);
        // Clear empties points, so they are set aside and put back: the object keeps the line it
        // was given while built, the mesh and the slabs are empty.
        std::vector<engine::Vector2> kept = std::move(points);
        Clear();
        points = std::move(kept);
        return false;
    }
}

void KelPolylineShape::HandleOnMeshGenerated(KelMeshGeneratorMeshData& data) {
    const std::shared_ptr<engine::Mesh>& mesh = data.Mesh();
    if (mesh == nullptr)
        return;
    RemoveSlabObjects();
    // Counted on the generator's mesh, which has kBlockVertices per slab; AddSlabCollider indexes
    // that same mesh, not the flat-shaded one that may be shown.
    slabCount = static_cast<int>(mesh->vertices.size()) / KelMeshGenerator::kBlockVertices;
    auto* filter = GetComponent<engine::MeshFilter>();
    if (filter == nullptr)
        filter = GetGameObject()->AddComponent<engine::MeshFilter>();
    filter->SetMesh(flatShading ? KelFlatShadedMesh::From(*mesh) : mesh);
    if (colliders) {
        for (int block = 0; block < slabCount; ++block)
            AddSlabCollider(*mesh, block);
    }
    onShapeChanged.Invoke();
}

void KelPolylineShape::RemoveSlabObjects() {
    for (engine::Ref<engine::GameObject>& slab : slabObjects) {
        if (engine::GameObject* go = slab.Get())
            engine::Destroy(go);
    }
    slabObjects.clear();
}

void KelPolylineShape::AddSlabCollider(const engine::Mesh& mesh, int block) {
    const std::size_t b = static_cast<std::size_t>(block) * KelMeshGenerator::kBlockVertices;
    // The back face holds the slab's plain outline: start, its offset, the end's offset, end.
    const engine::Vector3 start = mesh.vertices[b + 4];
    const engine::Vector3 farEnd = mesh.vertices[b + 6];
    const engine::Vector3 end = mesh.vertices[b + 7];
    const float length = engine::Vector2::Distance(engine::Vector2(start.x, start.y), engine::Vector2(end.x, end.y));
    // A slab without length has no direction: it draws nothing, and a box of no size would only be a warning.
    if (length < 1e-5f)
        return;
    // The box ends at the shallowest of the four front corners, so it does not stick out past any
    // of them.
    float front = KelMeshGenerator::kMaxFrontDepth;
    for (std::size_t i = 0; i < 4; ++i)
        front = std::min(front, mesh.vertices[b + i].z);
    // From start (0, 0) to end (0, 3) this is atan2(3, 0), or 90 degrees, which turns the box's x
    // side along the slab.
    const float angle = std::atan2(end.y - start.y, end.x - start.x) * engine::Mathf::Rad2Deg;

    engine::GameObject* slab = engine::GameObject::CreateIn(GetGameObject()->GetScene(), "Slab");
    // Inactive while it is set up, so that the collider joins the physics world with its final size and pose.
    slab->SetActive(false);
    slab->SetLayer(GetGameObject()->Layer());
    engine::Transform* t = slab->GetTransform();
    t->SetParent(GetTransform(), false);
    // Start and farEnd are opposite corners of the outline, so their midpoint is the slab's
    // centre; in depth it lies halfway between back and front.
    t->SetLocalPosition(engine::Vector3((start.x + farEnd.x) * 0.5f, (start.y + farEnd.y) * 0.5f,
                                        (KelMeshGenerator::kBackDepth + front) * 0.5f));
    t->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
    auto* box = slab->AddComponent<engine::BoxCollider>();
    box->size = engine::Vector3(length, KelMeshGenerator::kWidth, front - KelMeshGenerator::kBackDepth);
    box->material = slabMaterial;
    slab->SetActive(true);
    slabObjects.emplace_back(slab);
}
