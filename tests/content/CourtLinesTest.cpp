/*
 * Measures the painted lines of the court prefab in world space against a table of expected
 * extents. For each named child it checks that the polyline shape has built a mesh, then walks the
 * vertices once to collect the bounds and the highest face that points up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/assets/AssetReport.h"
#include "engine/assets/Resources.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "game/kit/mesh/KelPolylineShape.h"
#include "tests/content/ContentTestSupport.h"

using engine::GameObject;
using engine::Vector3;

TEST(CourtLines, EveryLineIsAFlatShadedPolylineLyingOnTheFloorWithItsTopFacingUp) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    auto* prefab = engine::Resources::Load<GameObject>("Prefabs/Arena/CourtLines");
    ASSERT_NE(prefab, nullptr);
    GameObject* lines = engine::Instantiate(prefab);
    // Runs a frame so that the shapes have had their chance to build their meshes.
    ctx.Step(1);

    struct Expected {
        const char* name;
        Vector3 min;
        Vector3 max;
    };
    // The outlines are in metres on the floor plane: LineNear runs from z -6.55 to -6.45, a stripe
    // 0.1 wide centred on -6.5. The y values aren't compared; the thickness has its own limits
    // below.
    const Expected expected[] = {
        {"CentreLine", {-6, 0, -0.05f}, {6, 0, 0.05f}},
        {"CentreCircle", {-1.7f, 0, -1.7f}, {1.7f, 0, 1.7f}},
        {"CentreSpot", {-0.13f, 0, -0.13f}, {0.13f, 0, 0.13f}},
        {"LineNear", {-6, 0, -6.55f}, {6, 0, -6.45f}},
        {"LineFar", {-6, 0, 6.45f}, {6, 0, 6.55f}},
    };
    // An exact count, so a line added to the prefab without a row in the table fails too.
    ASSERT_EQ(lines->GetTransform()->ChildCount(), static_cast<int>(std::size(expected)));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        engine::Transform* line = lines->GetTransform()->Find(e.name);
        ASSERT_NE(line, nullptr);
        auto* shape = line->GetComponent<KelPolylineShape>();
        ASSERT_NE(shape, nullptr);
        EXPECT_GT(shape->SlabCount(), 0);
        const engine::Mesh* mesh = line->GetComponent<engine::MeshFilter>()->GetMesh();
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        // In a flat-shaded mesh no two triangles share a vertex, so there are as many vertices as
        // indices: two triangles give six of each.
        EXPECT_EQ(mesh->vertices.size(), mesh->triangles.size());  // split per face

        // The bounds start inside out, so the first vertex replaces both corners.
        Vector3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::max());
        Vector3 hi = -lo;
        float highestUpFace = -1;
        for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
            Vector3 world = line->TransformPoint(mesh->vertices[i]);
            lo = Vector3::Min(lo, world);
            hi = Vector3::Max(hi, world);
            Vector3 normal = line->TransformDirection(mesh->normals[i]).Normalized();
            // Picks vertices whose normal is straight up. If the mesh were wound the wrong way
            // round, the top would not count and the value would stay at -1 or at a lower face,
            // failing the comparison with hi.y.
            if (normal.y > 0.999f)
                highestUpFace = std::max(highestUpFace, world.y);
        }
        EXPECT_NEAR(lo.x, e.min.x, 0.02f);
        EXPECT_NEAR(hi.x, e.max.x, 0.02f);
        EXPECT_NEAR(lo.z, e.min.z, 0.02f);
        EXPECT_NEAR(hi.z, e.max.z, 0.02f);
        // A painted line: on the floor, not under it, and too thin for a ball or a foot to notice.
        EXPECT_GE(lo.y, 0.0f);
        EXPECT_LE(hi.y, 0.01f);
        EXPECT_NEAR(highestUpFace, hi.y, 1e-4f) << "the top of the line must face the camera";
    }
    engine::DestroyImmediate(lines);
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);
}
