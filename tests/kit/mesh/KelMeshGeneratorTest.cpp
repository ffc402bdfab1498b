/*
 * Feeds short polylines to a mesh generator and checks the slabs built from them: where the line
 * is split, how corners, depths and triangles are laid out, and which input is refused. Tests call
 * Generate on a Generated object, whose listener stores the result in `seen`, and Mesh() then
 * reads the latest one. The checks rest on one layout: eight vertices a block, 0 to 3 on the front
 * and 4 to 7 on the back, both faces in the order start, offset start, offset end, end, with 36
 * indices a block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "game/foundation/KelArgumentOutOfRangeError.h"
#include "game/kit/mesh/KelMeshGenerator.h"
#include "tests/support/SceneContext.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// One straight piece of the line itself, from start to end; the thickness of the block is not part
// of it.
struct Slab {
    Vector2 start;
    Vector2 end;
};

/// A generator on an object of its own that keeps what its listener was handed.
struct Generated {
    // Must stay the first member: the initialiser of `generator` already makes an object in this
    // context.
    test::SceneContext ctx;
    KelMeshGenerator* generator = ctx.Make("Line")->AddComponent<KelMeshGenerator>();
    std::vector<KelMeshGeneratorMeshData> seen;
    Generated() {
        // The listener holds `this`, so a Generated must stay where it was constructed and not be
        // copied or moved.
        generator->OnMeshGenerated().Add([this](KelMeshGeneratorMeshData& data) { seen.push_back(data); });
    }
    // Reads the last entry of `seen`, so it needs a Generate call that got through to the listener
    // first.
    const engine::Mesh& Mesh() const { return *seen.back().Mesh(); }
};

// The slabs of a mesh, read back from the plain outline of each block's back face.
std::vector<Slab> SlabsOf(const engine::Mesh& mesh) {
    std::vector<Slab> slabs;
    // Steps a block at a time and stops before an incomplete one: 12 vertices would give one slab,
    // not a read past the end.
    for (std::size_t b = 0; b + 8 <= mesh.vertices.size(); b += 8) {
        // Vertices 4 and 7 lie on the line; 5 and 6, between them, are pushed sideways by the
        // slab's thickness.
        const Vector3& p = mesh.vertices[b + 4];
        const Vector3& e = mesh.vertices[b + 7];
        slabs.push_back(Slab{Vector2(p.x, p.y), Vector2(e.x, e.y)});
    }
    return slabs;
}

std::string Describe(const std::vector<Slab>& slabs) {
    std::string s;
    for (const Slab& slab : slabs) {
        s += "(" + std::to_string(slab.start.x) + "," + std::to_string(slab.start.y) + ")-(" +
             std::to_string(slab.end.x) + "," + std::to_string(slab.end.y) + ") ";
    }
    return s;
}

}  // namespace

// Compares both the number of blocks and the slabs read back, so a wrong split shows up as a count
// and a wrong joint as a position.
TEST(KelMeshGenerator, RunsOfTheSameSlopeMergeAndEveryLegOfTheLineKeepsItsSlab) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        std::vector<Slab> slabs;
    };
    // In the slow bend the slope from the start is 0 at the second point and 0.05 / 2 = 0.025 at
    // the third, so both stay in one slab; at the fourth it is 0.45 / 3 = 0.15, which opens a new
    // one. Turning back keeps slope 0 but still needs a slab of its own, as the direction along x
    // flips. The vertical line has no finite slope and is expected to give one slab per leg,
    // although its points are collinear.
    const std::vector<Case> cases = {
        {"two points", {{0, 0}, {2, 0}}, {{{0, 0}, {2, 0}}}},
        {"three collinear points", {{0, 0}, {1, 1}, {2, 2}}, {{{0, 0}, {2, 2}}}},
        {"a corner", {{0, 0}, {1, 0}, {1, 1}}, {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}}},
        {"turning back along the same slope", {{0, 0}, {2, 0}, {1, 0}}, {{{0, 0}, {2, 0}}, {{2, 0}, {1, 0}}}},
        {"there and back twice",
         {{0, 0}, {3, 0}, {1, 0}, {2, 0}},
         {{{0, 0}, {3, 0}}, {{3, 0}, {1, 0}}, {{1, 0}, {2, 0}}}},
        {"a vertical line starting straight up", {{0, 0}, {0, 1}, {0, 2}}, {{{0, 0}, {0, 1}}, {{0, 1}, {0, 2}}}},
        {"a slow bend stays one slab until the slope from its start moves by 0.1",
         {{0, 0}, {1, 0}, {2, 0.05f}, {3, 0.45f}},
         {{{0, 0}, {2, 0.05f}}, {{2, 0.05f}, {3, 0.45f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Generated g;
        g.generator->Generate(c.points);
        // One Generate call raises one event; Mesh() below would read from an empty vector without
        // this check.
        ASSERT_EQ(g.seen.size(), 1u);
        const engine::Mesh& mesh = g.Mesh();
        // A block has 8 corners and 6 faces of 2 triangles, so 36 indices; the corner case with
        // its two slabs gives 16 vertices and 72 indices.
        EXPECT_EQ(mesh.vertices.size(), c.slabs.size() * 8);
        EXPECT_EQ(mesh.triangles.size(), c.slabs.size() * 36);
        // Texture coordinates and normals are left empty at this stage, since corners are shared
        // between faces here.
        EXPECT_TRUE(mesh.uv.empty());
        EXPECT_TRUE(mesh.normals.empty());
        std::vector<Slab> slabs = SlabsOf(mesh);
        // Stops the case on a wrong count, because the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(slabs.size(), c.slabs.size()) << Describe(slabs);
        for (std::size_t i = 0; i < slabs.size(); ++i) {
            EXPECT_TRUE(slabs[i].start.Equals(c.slabs[i].start) && slabs[i].end.Equals(c.slabs[i].end))
                << "slab " << i << ": " << Describe(slabs);
        }
    }
}

TEST(KelMeshGenerator, TwoPointsMakeOneBlockOnTheLinesLeftWithTheTrianglesInTableOrder) {
    Generated g;
    g.generator->Generate(std::vector<Vector2>{{0, 0}, {2, 0}});
    const engine::Mesh& mesh = g.Mesh();
    EXPECT_FLOAT_EQ(g.seen.back().RightMostPoint(), 2.0f);
    // Left of a line running towards +x is +y, so the two middle corners sit 0.1 above the line.
    const Vector2 outline[4] = {{0, 0}, {0, 0.1f}, {2, 0.1f}, {2, 0}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Vector3& v = mesh.vertices[static_cast<std::size_t>(i)];
        EXPECT_NEAR(v.x, outline[i % 4].x, 1e-6f);
        EXPECT_NEAR(v.y, outline[i % 4].y, 1e-6f);
        // Front depths vary from corner to corner within 0.95 to 1, so only the range is checked;
        // the back is flat at exactly 0.75.
        if (i < 4) {
            EXPECT_GE(v.z, 0.95f);
            EXPECT_LE(v.z, 1.0f);
        } else {
            EXPECT_EQ(v.z, 0.75f);
        }
    }
    // Six indices make a face, in the order back, front, end, start, offset side and the side on
    // the line. The winding matters as well as the corners, so the whole list is compared.
    const std::vector<int> table = {4, 5, 6, 4, 6, 7, 2, 1, 0, 3, 2, 0, 6, 2, 3, 7, 6, 3,
                                    1, 5, 4, 0, 1, 4, 5, 1, 2, 6, 5, 2, 3, 0, 4, 3, 4, 7};
    EXPECT_EQ(mesh.triangles, table);

    g.generator->Generate(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}});
    const std::vector<int>& two = g.Mesh().triangles;
    ASSERT_EQ(two.size(), 72u);
    // A second block repeats the table moved on by its eight vertices: its first index is 4 + 8 =
    // 12.
    for (std::size_t i = 0; i < 36; ++i)
        EXPECT_EQ(two[36 + i], table[i] + 8);
}

// The offset is the line's direction turned a quarter to the left and scaled to 0.1: going from
// (2,0) to (0,0) the direction is -x, so the offset is (0, -0.1).
TEST(KelMeshGenerator, TheSlabTurnsWithTheLineSoRightToLeftLiesBelowIt) {
    struct Case {
        const char* name;
        Vector2 from;
        Vector2 to;
        Vector2 offset;
    };
    const Case cases[] = {
        {"left to right", {0, 0}, {2, 0}, {0, 0.1f}},
        {"right to left", {2, 0}, {0, 0}, {0, -0.1f}},
        {"upwards", {0, 0}, {0, 3}, {-0.1f, 0}},
        {"downwards", {0, 3}, {0, 0}, {0.1f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Generated g;
        g.generator->Generate(std::vector<Vector2>{c.from, c.to});
        const engine::Mesh& mesh = g.Mesh();
        // Vertices 5 and 6 are the offset copies of the start and the end on the back face.
        const Vector3& n = mesh.vertices[5];
        const Vector3& f = mesh.vertices[6];
        EXPECT_NEAR(n.x, c.from.x + c.offset.x, 1e-6f);
        EXPECT_NEAR(n.y, c.from.y + c.offset.y, 1e-6f);
        EXPECT_NEAR(f.x, c.to.x + c.offset.x, 1e-6f);
        EXPECT_NEAR(f.y, c.to.y + c.offset.y, 1e-6f);
    }
}

// Checks the winding by geometry instead of by table: the cross product of two edges must point
// the same way as the vector from the block's centre to the triangle's middle. For the back
// triangle 4, 5, 6 of the first line the cross product has z = -0.2 and the back lies behind the
// centre, so the product is positive.
TEST(KelMeshGenerator, EveryFaceOfEveryBlockFacesOutwards) {
    const std::vector<std::vector<Vector2>> lines = {
        {{0, 0}, {2, 0}},
        {{2, 0}, {0, 0}},
        {{0, 0}, {1, 0}, {1, 1}, {-1, 2}, {-3, -1}},
        {{0, 0}, {2, 0}, {1, 0}},
        {{0.3f, -1}, {0.3f, 4}, {5, 4.2f}},
    };
    for (std::size_t l = 0; l < lines.size(); ++l) {
        SCOPED_TRACE("line " + std::to_string(l));
        Generated g;
        g.generator->Generate(lines[l]);
        const engine::Mesh& mesh = g.Mesh();
        for (std::size_t b = 0; b < mesh.vertices.size(); b += 8) {
            Vector3 centre = Vector3::Zero();
            for (std::size_t i = 0; i < 8; ++i)
                centre += mesh.vertices[b + i] / 8.0f;
            // The triangles of a block start at its number times 36: vertex offset 8 is block 1,
            // with indices 36 to 71.
            for (std::size_t t = b / 8 * 36; t < b / 8 * 36 + 36; t += 3) {
                const Vector3& a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t])];
                const Vector3& v1 = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 1])];
                const Vector3& v2 = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 2])];
                Vector3 normal = Vector3::Cross(v1 - a, v2 - a);
                Vector3 outwards = (a + v1 + v2) / 3.0f - centre;
                EXPECT_GT(Vector3::Dot(normal, outwards), 0.0f) << "block " << b / 8 << ", triangle " << (t % 36) / 3;
            }
        }
    }
}

// The same line must give the same depths on another generator, while the shared random state
// stays as it was.
TEST(KelMeshGenerator, DepthsComeFromTheLineItselfAndLeaveTheSharedSequenceAlone) {
    const std::vector<Vector2> line = {{0, 0}, {1, 0}, {1, 1}, {3, 2}};
    engine::Random::InitState(7);
    const engine::RandomGenerator::State before = engine::Random::GetState();
    Generated first;
    first.generator->Generate(line);
    EXPECT_EQ(engine::Random::GetState(), before);

    Generated second;
    second.generator->Generate(line);
    std::vector<Vector2> moved = line;
    // Moves only the last point. The loop below indexes both meshes with one count, so the changed
    // line has to keep the same number of blocks.
    moved[3].x += 0.5f;
    second.generator->Generate(moved);

    const engine::Mesh& a = *first.seen[0].Mesh();
    const engine::Mesh& same = *second.seen[0].Mesh();
    const engine::Mesh& other = *second.seen[1].Mesh();
    ASSERT_EQ(a.vertices.size(), same.vertices.size());
    bool anyDiffers = false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        // Exact equality is intended: the depths are reproduced, not merely close.
        EXPECT_EQ(a.vertices[i].z, same.vertices[i].z) << "vertex " << i;
        anyDiffers = anyDiffers || a.vertices[i].z != other.vertices[i].z;
    }
    EXPECT_TRUE(anyDiffers) << "a different line drew the same depths";
    // The four front depths of a block are drawn one by one, not shared.
    EXPECT_FALSE(a.vertices[0].z == a.vertices[1].z && a.vertices[1].z == a.vertices[2].z &&
                 a.vertices[2].z == a.vertices[3].z);
}

TEST(KelMeshGenerator, PointsThatMakeNoLineFailBeforeAnythingIsBuiltOrRaised) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        bool outOfRange;
        const char* message;
    };
    // Points are numbered from zero in the message, so the NaN in the second place is reported as
    // point 1.
    const std::vector<Case> cases = {
        {"no points", {}, true, "at least two points; got 0"},
        {"one point", {{1, 1}}, true, "at least two points; got 1"},
        {"a point not a number", {{0, 0}, {nan, 1}, {2, 2}}, false, "Point 1 of the polyline is not finite"},
        {"an infinite point", {{0, 0}, {1, 1}, {2, -inf}}, false, "Point 2 of the polyline is not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Generated g;
        // The out-of-range handler comes first, so an error that fits both handlers lands there;
        // `outOfRange` then tells whether that was the expected kind.
        try {
            g.generator->Generate(c.points);
            ADD_FAILURE() << "no error";
        } catch (const KelArgumentOutOfRangeError& error) {
            EXPECT_TRUE(c.outOfRange);
            EXPECT_EQ(error.ParamName(), "points");
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        } catch (const std::invalid_argument& error) {
            EXPECT_FALSE(c.outOfRange);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // The failure must come before the event, so the listener has been handed nothing.
        EXPECT_TRUE(g.seen.empty());
    }
}

// The largest x is at an inner point in the first line. In the second every x is negative, which a
// maximum starting from 0 would get wrong.
TEST(KelMeshGenerator, TheRightMostPointIsTheLargestXWhereverItLies) {
    Generated g;
    g.generator->Generate(std::vector<Vector2>{{-1, 0}, {5, 1}, {3, 2}, {-4, -2}});
    EXPECT_FLOAT_EQ(g.seen.back().RightMostPoint(), 5.0f);
    g.generator->Generate(std::vector<Vector2>{{-1, 0}, {-3, 1}});
    EXPECT_FLOAT_EQ(g.seen.back().RightMostPoint(), -1.0f);
}
