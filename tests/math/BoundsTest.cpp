/*
 * Pins down the geometry of an axis-aligned box and of a ray with small numbers that can be
 * checked by hand. A box is built from its centre and full size, and its corners, growth,
 * distances and ray hits are all checked against that form. Faces belong to the box, so touching
 * counts as containing, intersecting and hitting. Each test builds its own values, but several
 * change one box step by step, so their later expectations depend on the earlier calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"

namespace {

using engine::Bounds;
using engine::Ray;
using engine::Vector3;

TEST(Bounds, MinMaxSizeAndCentreDescribeTheSameBox) {
    // The second argument is the full size, so the half size is (1, 2, 3). It equals the centre,
    // which puts the minimum corner at the origin.
    Bounds box({1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f});
    EXPECT_TRUE(box.Extents().Equals({1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(box.Min().Equals({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(box.Max().Equals({2.0f, 4.0f, 6.0f}));
    EXPECT_TRUE(box.Size().Equals({2.0f, 4.0f, 6.0f}));
    // Moving one corner keeps the opposite one fixed and recomputes the centre: x now runs from -2
    // to 2, so its centre goes from 1 to 0.
    box.SetMin({-2.0f, 0.0f, 0.0f});
    EXPECT_TRUE(box.Center().Equals({0.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(box.Max().Equals({2.0f, 4.0f, 6.0f}));
    box.SetMax({2.0f, 4.0f, 10.0f});
    EXPECT_TRUE(box.Size().Equals({4.0f, 4.0f, 10.0f}));
    EXPECT_TRUE(Bounds::FromMinMax({-1.0f, -1.0f, -1.0f}, {1.0f, 3.0f, 1.0f}) ==
                Bounds({0.0f, 1.0f, 0.0f}, {2.0f, 4.0f, 2.0f}));
}

TEST(Bounds, ContainsAndIntersectsCountPointsOnFacesAndTouchingBoxes) {
    const Bounds box({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    struct PointCase {
        Vector3 point;
        bool inside;
    };
    // The box reaches from -1 to 1 on each axis; a face, a corner and the centre are inside, while
    // 0.0001 beyond a face is outside.
    const PointCase points[] = {
        {{0.0f, 0.0f, 0.0f}, true},    {{1.0f, 0.0f, 0.0f}, true},     {{1.0f, 1.0f, 1.0f}, true},
        {{-1.0f, -1.0f, -1.0f}, true}, {{1.0001f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, -1.0001f}, false},
    };
    for (const PointCase& c : points) {
        EXPECT_EQ(box.Contains(c.point), c.inside) << c.point;
    }
    struct BoxCase {
        Vector3 center;
        bool intersects;
    };
    // Boxes of size 2 beside the unit box: centres 2 apart touch along a face, an edge or a corner.
    const BoxCase boxes[] = {
        {{2.0f, 0.0f, 0.0f}, true},    {{0.0f, -2.0f, 0.0f}, true}, {{2.0f, 2.0f, 0.0f}, true},
        {{2.0f, 2.0f, 2.0f}, true},    {{0.5f, 0.5f, 0.5f}, true},  {{2.001f, 0.0f, 0.0f}, false},
        {{0.0f, 0.0f, -2.01f}, false},
    };
    for (const BoxCase& c : boxes) {
        Bounds other(c.center, {2.0f, 2.0f, 2.0f});
        EXPECT_EQ(box.Intersects(other), c.intersects) << c.center;
        // Asked both ways round, because the answer must not depend on which box does the asking.
        EXPECT_EQ(other.Intersects(box), c.intersects) << c.center;
    }
}

TEST(Bounds, EncapsulateGrowsJustEnoughAndExpandAddsToTheSize) {
    Bounds box({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    // Only the maximum x moves, from 1 to 3; the opposite face stays where it was, so the centre
    // shifts.
    box.Encapsulate(Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(box.Min().Equals({-1.0f, -1.0f, -1.0f}));
    EXPECT_TRUE(box.Max().Equals({3.0f, 1.0f, 1.0f}));
    // A point already inside changes nothing.
    box.Encapsulate(Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(box.Max().Equals({3.0f, 1.0f, 1.0f}));
    // This box spans -5.5 to -4.5 in y and lies within the others, so only the minimum y drops.
    box.Encapsulate(Bounds({0.0f, -5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(box.Min().Equals({-1.0f, -5.5f, -1.0f}));
    EXPECT_TRUE(box.Max().Equals({3.0f, 1.0f, 1.0f}));

    Bounds grown({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    // The amount is added to the whole size and shared by opposite faces: 2 becomes 3, with each
    // face moving out by 0.5.
    grown.Expand(1.0f);
    EXPECT_TRUE(grown.Size().Equals({3.0f, 3.0f, 3.0f}));
    EXPECT_TRUE(grown.Center().Equals(Vector3::Zero()));
    // Axes are independent and a negative amount shrinks: z goes from 3 to 2.
    grown.Expand(Vector3(1.0f, 0.0f, -1.0f));
    EXPECT_TRUE(grown.Size().Equals({4.0f, 3.0f, 2.0f}));
}

TEST(Bounds, ClosestPointAndDistanceMeasureToTheSurfaceFromOutside) {
    const Bounds box({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    // Each coordinate is limited to the box on its own: 5 becomes 1, 0.5 stays and -3 becomes -1.
    EXPECT_TRUE(box.ClosestPoint({5.0f, 0.5f, -3.0f}).Equals({1.0f, 0.5f, -1.0f}));
    // An inside point comes back unchanged and is not pushed out to the surface.
    EXPECT_TRUE(box.ClosestPoint({0.5f, 0.5f, 0.5f}).Equals({0.5f, 0.5f, 0.5f}));
    // The nearest point is (1, 1, 0), two away in x and in y, so 4 + 4 = 8.
    EXPECT_EQ(box.SqrDistance({3.0f, 3.0f, 0.0f}), 8.0f);
    EXPECT_EQ(box.SqrDistance({0.0f, 0.0f, 0.0f}), 0.0f);
}

TEST(Bounds, IntersectRayGivesTheEntryDistanceAndZeroFromInside) {
    const Bounds box({0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f});
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // The box spans z from 4 to 6, so a forward ray from the origin enters at 4. The diagonal ray
    // meets the edge at x = -1, z = 4, having gone 4 along both axes, hence 4 times the root of 2.
    const Case cases[] = {
        {Ray(Vector3::Zero(), Vector3::Forward()), true, 4.0f},
        {Ray({0.0f, 0.0f, 5.0f}, Vector3::Right()), true, 0.0f},
        {Ray(Vector3::Zero(), Vector3::Back()), false, 0.0f},
        {Ray({0.0f, 2.0f, 0.0f}, Vector3::Forward()), false, 0.0f},
        // Grazing the top face still hits.
        {Ray({0.0f, 1.0f, 0.0f}, Vector3::Forward()), true, 4.0f},
        {Ray({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 5.0f}), true, 4.0f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a hit that leaves the distance unwritten fails.
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.ray;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.ray;
        }
    }
}

TEST(Ray, TheDirectionIsNormalisedAndGetPointWalksAlongIt) {
    Ray ray({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 10.0f});
    EXPECT_TRUE(ray.Direction().Equals(Vector3::Forward()));
    // Distances are in world units because the length of 10 was dropped: z is 3 + 2.5 = 5.5, where
    // the raw direction would give 28.
    EXPECT_TRUE(ray.GetPoint(2.5f).Equals({1.0f, 2.0f, 5.5f}));
    EXPECT_TRUE(ray.GetPoint(0.0f).Equals(ray.Origin()));
    ray.SetDirection({3.0f, 4.0f, 0.0f});
    EXPECT_TRUE(ray.Direction() == Vector3(0.6f, 0.8f, 0.0f));
    // A zero direction has no unit form and stays zero instead of becoming NaN.
    EXPECT_TRUE(Ray(Vector3::Zero(), Vector3::Zero()).Direction().Equals(Vector3::Zero()));
    EXPECT_EQ(ray.ToString(), "Origin: (1.0, 2.0, 3.0), Dir: (0.6, 0.8, 0.0)");
}

}  // namespace
