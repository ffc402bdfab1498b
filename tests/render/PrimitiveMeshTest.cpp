/*
 * Checks the built-in shapes as plain geometry, with no window or renderer. The first test walks a
 * table of shapes with their expected sizes, builds each with Create, and compares array lengths,
 * bounds and winding. The second looks at what Get hands out, where repeated calls must give one
 * and the same object.
 */
#include <gtest/gtest.h>

#include "engine/render/PrimitiveMeshes.h"

namespace {

using engine::PrimitiveType;
using engine::Vector3;

TEST(PrimitiveMeshTest, EveryPrimitiveHasMatchingArraysAndFacesOutward) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    // A zero in a size marks a flat shape: Plane has no height and Quad no depth, and the bounds
    // check holds them to that.
    const Case cases[] = {
        {PrimitiveType::Box, {1, 1, 1}},      {PrimitiveType::Sphere, {1, 1, 1}},  {PrimitiveType::Capsule, {1, 2, 1}},
        {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToText(c.type));
        auto mesh = engine::PrimitiveMeshes::Create(c.type);
        // Fatal checks: the code below dereferences the mesh, and with no triangles the winding
        // loop would pass without looking at a face.
        ASSERT_NE(mesh, nullptr);
        ASSERT_FALSE(mesh->triangles.empty());
        EXPECT_EQ(mesh->triangles.size() % 3, 0u);
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
        const engine::Bounds bounds = mesh->ComputeBounds();
        EXPECT_NEAR(bounds.Size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(bounds.Size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(bounds.Size().z, c.size.z, 1e-4f);
        EXPECT_NEAR(bounds.Center().Magnitude(), 0.0f, 1e-4f) << "centred on the origin";
        int inward = 0;
        for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
            const Vector3& a = mesh->vertices[static_cast<std::size_t>(mesh->triangles[t])];
            const Vector3& b = mesh->vertices[static_cast<std::size_t>(mesh->triangles[t + 1])];
            const Vector3& cc = mesh->vertices[static_cast<std::size_t>(mesh->triangles[t + 2])];
            // The direction of this cross product follows the vertex order, so swapping two
            // indices flips its sign. A zero-area triangle gives 0 and is counted as inward too.
            const Vector3 face = Vector3::Cross(b - a, cc - a);
            // Every shape here is convex around the origin (flat ones face their normal), so a face pointing
            // at the origin is wound the wrong way and would be culled from outside.
            const Vector3 outward = c.type == PrimitiveType::Plane  ? Vector3::Up()
                                    : c.type == PrimitiveType::Quad ? Vector3::Back()
                                                                    : (a + b + cc) / 3.0f;
            if (Vector3::Dot(face, outward) <= 0.0f)
                ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(PrimitiveMeshTest, TheSharedMeshIsBuiltOnceAndNoneHasNoMesh) {
    EXPECT_EQ(engine::PrimitiveMeshes::Get(PrimitiveType::None), nullptr);
    const auto& a = engine::PrimitiveMeshes::Get(PrimitiveType::Sphere);
    const auto& b = engine::PrimitiveMeshes::Get(PrimitiveType::Sphere);
    EXPECT_EQ(a.get(), b.get());
    // Both names must lead to one object, not to two equal meshes, hence the comparison of
    // pointers.
    EXPECT_EQ(engine::PrimitiveMeshes::Get(PrimitiveType::Cube).get(),
              engine::PrimitiveMeshes::Get(PrimitiveType::Box).get());
}

}  // namespace
