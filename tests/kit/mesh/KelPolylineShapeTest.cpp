/*
 * Checks what is made from the generator's mesh: a flat-shaded copy, and a shape component that
 * shows it and can put a box collider on each slab. The first test calls Build directly and
 * compares the copy with the shared mesh triangle by triangle. The others go through SetPoints and
 * look at the mesh filter, the slab objects and the log, including after Clear and after refused
 * points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Objects.h"
#include "game/kit/mesh/KelFlatShadedMesh.h"
#include "game/kit/mesh/KelMeshGenerator.h"
#include "game/kit/mesh/KelPolylineShape.h"
#include "tests/support/SceneContext.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Lets a loop compare bounds axis by axis; 0 is x, 1 is y and any other number is z.
float Axis(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

}  // namespace

TEST(KelFlatShadedMesh, EveryTriangleGetsVerticesOfItsOwnWithItsFaceNormal) {
    test::SceneContext ctx;
    auto* generator = ctx.Make("Line")->AddComponent<KelMeshGenerator>();
    std::shared_ptr<engine::Mesh> shared = generator->Build(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}});
    std::shared_ptr<engine::Mesh> flat = KelFlatShadedMesh::From(*shared);
    // One vertex per index: the two slabs of this corner have 2 × 36 = 72 indices, so the 16
    // shared corners become 72 vertices.
    ASSERT_EQ(flat->vertices.size(), shared->triangles.size());
    ASSERT_EQ(flat->normals.size(), flat->vertices.size());
    for (std::size_t t = 0; t < flat->triangles.size(); t += 3) {
        SCOPED_TRACE(t / 3);
        for (std::size_t k = 0; k < 3; ++k) {
            // With no vertex shared, the index list simply counts up.
            EXPECT_EQ(flat->triangles[t + k], static_cast<int>(t + k));
            EXPECT_TRUE(
                flat->vertices[t + k].Equals(shared->vertices[static_cast<std::size_t>(shared->triangles[t + k])]));
        }
        const Vector3& a = flat->vertices[t];
        Vector3 face = Vector3::Cross(flat->vertices[t + 1] - a, flat->vertices[t + 2] - a).Normalized();
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(flat->normals[t + k].Magnitude(), 1.0f, 1e-5f);
            // Both vectors have length 1, so a dot product of 1 means the same direction; a
            // flipped normal would give -1.
            EXPECT_NEAR(Vector3::Dot(flat->normals[t + k], face), 1.0f, 1e-5f);
        }
    }
    // A triangle pointing past the vertex list is left out rather than read.
    engine::Mesh broken;
    broken.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    // Index 9 lies outside the three vertices, so only the first triangle remains, with its 3
    // vertices.
    broken.triangles = {0, 1, 2, 0, 2, 9};
    EXPECT_EQ(KelFlatShadedMesh::From(broken)->vertices.size(), 3u);
}

TEST(KelPolylineShape, EverySlabGetsABoxColliderThatCoversItAndClearingRemovesThem) {
    test::SceneContext ctx;
    engine::GameObject* wall = ctx.Make("Wall");
    // A layer set on the wall before the slabs exist, so that the slab objects can be seen to take
    // it over.
    wall->SetLayer(5);
    auto* shape = wall->AddComponent<KelPolylineShape>();
    shape->SetColliders(true);
    ASSERT_TRUE(shape->SetPoints(std::vector<Vector2>{{0, 0}, {2, 0}, {2, 3}}));
    ctx.Step(1);
    EXPECT_EQ(shape->SlabCount(), 2);
    ASSERT_EQ(shape->SlabObjects().size(), 2u);
    auto* filter = wall->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->GetMesh(), nullptr);
    EXPECT_EQ(filter->GetMesh()->vertices.size(), 72u);  // flat: three vertices per triangle
    EXPECT_EQ(filter->GetMesh()->normals.size(), 72u);

    struct Expected {
        Vector3 min;
        Vector3 max;
    };
    // The second slab runs upwards, so its thickness of 0.1 goes to the left and x spans 1.9 to 2.
    // Both boxes begin at the back depth of 0.75.
    const Expected expected[] = {
        {{0, 0, 0.75f}, {2, 0.1f, 0.95f}},
        {{1.9f, 0, 0.75f}, {2, 3, 0.95f}},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* slab = shape->SlabObjects()[i].Get();
        ASSERT_NE(slab, nullptr);
        EXPECT_EQ(slab->Layer(), 5);
        auto* box = slab->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        engine::Bounds bounds = box->Bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(Axis(bounds.Min(), axis), Axis(expected[i].min, axis), 1e-4f) << "axis " << axis;
            // The front of the box is the shallowest front depth of the slab, at least 0.95.
            float tolerance = axis == 2 ? 0.05f : 1e-4f;
            EXPECT_NEAR(Axis(bounds.Max(), axis), Axis(expected[i].max, axis), tolerance) << "axis " << axis;
        }
    }

    // Keeps its own copy of the references, so the old slab objects can still be asked for after
    // Clear.
    std::vector<engine::Ref<engine::GameObject>> slabs = shape->SlabObjects();
    shape->Clear();
    // A frame passes before the references are tested, which gives the removal of the objects time
    // to take effect.
    ctx.Step(1);
    EXPECT_EQ(shape->SlabCount(), 0);
    EXPECT_EQ(filter->SharedMesh(), nullptr);
    for (const auto& slab : slabs)
        EXPECT_FALSE(slab);
}

// A refused line is reported through the return value and the log rather than by an exception, and
// it also takes away what was shown before.
TEST(KelPolylineShape, PointsThatMakeNoMeshAreReportedWithTheObjectAndLeaveTheShapeEmpty) {
    test::SceneContext ctx;
    engine::LogCapture log;
    auto* shape = ctx.Make("CentreLine")->AddComponent<KelPolylineShape>();
    // A valid line comes first, so the empty shape at the end is the result of the refused call
    // and not simply the starting state.
    ASSERT_TRUE(shape->SetPoints(std::vector<Vector2>{{0, 0}, {1, 0}}));
    EXPECT_FALSE(shape->SetPoints(std::vector<Vector2>{{0, 0}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'CentreLine'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "at least two points"));
    EXPECT_EQ(shape->SlabCount(), 0);
    EXPECT_EQ(shape->GetComponent<engine::MeshFilter>()->SharedMesh(), nullptr);
}
