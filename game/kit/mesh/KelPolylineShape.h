#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class KelMeshGenerator;
class KelMeshGeneratorMeshData;

/// Gives its object the solid shape of a polyline: it hands its points to the KelMeshGenerator on the same
/// object (added when missing), draws the result through the object's MeshFilter (added when missing) and,
/// when `colliders` is on, gives every slab a box collider of its own on a child object (with `slabMaterial`, on the
/// shape's layer).
///
/// The mesh lies in the object's local x-y plane with its depth along local z, so turning the object about x
/// lays the line onto the floor or stands it up as a wall. The points in the scene file are built when the
/// component comes to life; SetPoints rebuilds, Clear removes mesh and colliders. Points that cannot make a mesh
/// (fewer than two, or not finite) are reported with the object's name and leave the shape empty.
class KelPolylineShape : public engine::Component {
    ENGINE_TYPE(KelPolylineShape, engine::Component)
public:
    /// Replaces the points and rebuilds; false (with the reason logged) when they make no mesh.
    bool SetPoints(std::span<const engine::Vector2> value);
    /// Whether every slab gets a box collider (takes effect at the next build).
    bool Colliders() const { return colliders; }
    /// Sets whether every slab gets a box collider (takes effect at the next build).
    void SetColliders(bool value) { colliders = value; }
    /// Removes the mesh and the slab colliders; the points are forgotten.
    void Clear();
    /// The points the shape was last built from (with the first repeated at the end when `closed`).
    const std::vector<engine::Vector2>& Points() const { return built; }
    /// The slabs of the current mesh (0 when empty).
    int SlabCount() const { return slabCount; }
    /// The child objects that carry the slab colliders, in slab order (empty without colliders).
    const std::vector<engine::Ref<engine::GameObject>>& SlabObjects() const { return slabObjects; }
    /// Raised after every rebuild and clear, once the new mesh and colliders are in place.
    engine::Event<void()>& OnShapeChanged() { return onShapeChanged; }

protected:
    void OnCreate() override;
    void OnTeardown() override;

private:
    bool Rebuild();
    void HandleOnMeshGenerated(KelMeshGeneratorMeshData& data);
    void RemoveSlabObjects();
    void AddSlabCollider(const engine::Mesh& mesh, int block);
    KelMeshGenerator* Generator();

    // Settings from the scene file.
    std::vector<engine::Vector2> points;
    bool closed = false;
    bool flatShading = true;
    bool colliders = false;
    engine::PhysicMaterial slabMaterial;

    std::vector<engine::Vector2> built;
    engine::Ref<KelMeshGenerator> generator;
    engine::Event<void(KelMeshGeneratorMeshData&)>::Id handlerId = 0;
    std::vector<engine::Ref<engine::GameObject>> slabObjects;
    int slabCount = 0;
    engine::Event<void()> onShapeChanged;
};
