/*
 * Checks raycasts, sphere casts, overlap and check queries against small sets of boxes and balls.
 * Most tests query without stepping a frame, because a query first brings the physics world up to
 * date with changed transforms and collider fields. The last test covers the exception: inside an
 * OnlookerQueries scope that update is left out. Hits are filtered by layer mask and by trigger
 * setting, each with a default that a call can override.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/OnlookerQueries.h"
#include "engine/physics/Physics.h"
#include "tests/physics/PhysicsTestSupport.h"

using engine::Collider;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;
using physics_test::MakeBall;
using physics_test::MakeBox;

namespace {

class QueryTest : public ::testing::Test {
protected:
    test::SceneContext ctx;
};

// The wall's near face is at 5 - 0.5 = 4.5. With the direction (2, 0, 0) left unscaled, the
// distance would come out as 2.25. The wall has no rigid body, so that part of the hit stays null.
TEST_F(QueryTest, ARayReportsTheNearestHitWithPointNormalDistanceAndOwner) {
    auto* wall = MakeBox(ctx, "Wall", Vector3(5, 0, 0), Vector3(1, 2, 2));
    MakeBox(ctx, "Far", Vector3(9, 0, 0), Vector3(1, 2, 2));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(2, 0, 0), hit));  // direction is normalised
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform, wall->GetTransform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The reach of 4 ends before the face at 4.5.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), 4.0f));
}

TEST_F(QueryTest, MasksExcludeOtherLayersAndTheDefaultMaskSkipsIgnoreRaycast) {
    // Layer 2 is the one the default ray mask leaves out, so the first ray passes this nearer box
    // and finds the wall.
    MakeBox(ctx, "Ignored", Vector3(2, 0, 0), Vector3(1, 2, 2), 2);
    auto* wall = MakeBox(ctx, "Wall", Vector3(5, 0, 0), Vector3(1, 2, 2), 9);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, wall);
    // The mask holds layer 8 only, while the boxes are on 2 and 9.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit, Physics::kInfinity, 1 << 8));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit, Physics::kInfinity, engine::kAllLayers));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    std::vector<Collider*> found;
    // The sphere spans x from 2.3 to 4.7 and so reaches both the near box, which ends at 2.5, and
    // the wall, which begins at 4.5.
    Physics::OverlapSphere(Vector3(3.5f, 0, 0), 1.2f, found);  // overlaps default to every layer
    EXPECT_EQ(found.size(), 2u);
    // The same vector is passed again, and its size of one shows that results replace the old
    // content and are not added to it.
    Physics::OverlapSphere(Vector3(3.5f, 0, 0), 1.2f, found, 1 << 9);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], wall);
}

TEST_F(QueryTest, ChangingAnObjectsLayerOrTriggerFlagTakesEffectAtTheNextQuery) {
    auto* wall = MakeBox(ctx, "Wall", Vector3(5, 0, 0), Vector3(1, 2, 2), 9);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), Physics::kInfinity, 1 << 9));
    // No frame is stepped between the changes and the queries in this test, so each query has to
    // notice the new layer, flag or size by itself.
    wall->GetGameObject()->SetLayer(10);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), Physics::kInfinity, 1 << 9));
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), Physics::kInfinity, 1 << 10));
    wall->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), Physics::kInfinity, 1 << 10,
                                  QueryTriggerInteraction::Ignore));
    wall->size = Vector3(1, 2, 20);  // shape fields are picked up too
    // With the old depth of 2 the box ended at z = 1. Now it reaches z = 10 and contains the point
    // at z = 9. The box is still a trigger, which this query accepts by default.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(5, 0, 9), 0.1f));
}

TEST_F(QueryTest, TriggersAreHitByDefaultAndSkippedWhenAsked) {
    auto* zone = MakeBox(ctx, "Zone", Vector3(2, 0, 0), Vector3(1, 2, 2));
    zone->isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, zone);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit, Physics::kInfinity,
                                  engine::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(2, 0, 0), 0.1f));
    EXPECT_FALSE(
        Physics::CheckSphere(Vector3(2, 0, 0), 0.1f, engine::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    // This changes what a query does when it names no trigger setting. An explicit Collide or
    // Ignore still takes precedence, as the last check shows.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::CheckSphere(Vector3(2, 0, 0), 0.1f));
    EXPECT_TRUE(
        Physics::CheckSphere(Vector3(2, 0, 0), 0.1f, engine::kDefaultRaycastLayers, QueryTriggerInteraction::Collide));
}

TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
    // The box reaches from -1 to 1 on each axis, so the ray starts at its centre. It is passed
    // over entirely, its far side included.
    MakeBox(ctx, "Around", Vector3(0, 0, 0), Vector3(2, 2, 2));
    auto* wall = MakeBox(ctx, "Wall", Vector3(5, 0, 0), Vector3(1, 2, 2));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, wall);
}

TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreNeverReported) {
    auto* off = MakeBox(ctx, "Off", Vector3(2, 0, 0), Vector3(1, 2, 2));
    auto* hidden = MakeBox(ctx, "Hidden", Vector3(4, 0, 0), Vector3(1, 2, 2));
    off->SetEnabled(false);
    hidden->GetGameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0)));
    // The sphere spans x from 1 to 5 and would touch both boxes if either still took part.
    EXPECT_FALSE(Physics::CheckSphere(Vector3(3, 0, 0), 2.0f));
    // Colliders that are out of the world report bounds of zero size, not their last ones.
    EXPECT_EQ(off->Bounds().Size(), Vector3::Zero());
    EXPECT_EQ(hidden->Bounds().Size(), Vector3::Zero());
}

TEST_F(QueryTest, SphereOverlapIncludesTheCallersOwnColliderAndUsesExactShapes) {
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0, 0), 0.5f);
    // A box turned 45 degrees: its corner region is empty although its bounding box is not.
    auto* turned = MakeBox(ctx, "Turned", Vector3(3, 0, 0), Vector3(2, 2, 2));
    turned->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 45, 0));
    Collider* results[4] = {};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 0), 0.1f, results, 4), 1);
    EXPECT_EQ(results[0], ball->GetComponent<engine::SphereCollider>());
    // The point lies 0.95 from the box's centre along both x and z. The turned box covers |x| +
    // |z| up to about 1.41 there, and 1.9 is outside by more than the sphere's radius, yet each
    // 0.95 is within the bounding box.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(2.05f, 0, 0.95f), 0.1f, results, 4), 0);
    // The turned box's edge points towards the origin at x = 3 - 1.41, about 1.59, and the sphere
    // covers it. The ball ends at 0.5 and is out of reach.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(1.7f, 0, 0), 0.4f, results, 4), 1);
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    auto* near = MakeBox(ctx, "Near", Vector3(2, 0, 0), Vector3(1, 2, 2));
    auto* far = MakeBox(ctx, "Far", Vector3(6, 0, 0), Vector3(1, 2, 2));
    std::vector<RaycastHit> hits;
    Physics::RaycastAll(Vector3(0, 0, 0), Vector3(1, 0, 0), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, far);
    RaycastHit buffer[1];
    // Two boxes lie on the ray but the buffer holds one hit, so the count returned is limited to
    // what was written.
    ASSERT_EQ(Physics::RaycastNonAlloc(Vector3(0, 0, 0), Vector3(1, 0, 0), buffer, 1), 1);
}

TEST_F(QueryTest, CapsuleAndSphereCastsFindWhatTheyTouch) {
    auto* floor = MakeBox(ctx, "Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    // The two points are the centres of the capsule's end spheres. The lower one reaches 0.2 -
    // 0.25 = -0.05, just into the floor, while in the next check 0.3 - 0.25 leaves a gap of 0.05.
    EXPECT_TRUE(Physics::CheckCapsule(Vector3(0, 1, 0), Vector3(0, 0.2f, 0), 0.25f));
    EXPECT_FALSE(Physics::CheckCapsule(Vector3(0, 2, 0), Vector3(0, 0.3f, 0), 0.25f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 3, 0), 0.5f, Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, floor);
    // The distance is what the sphere's centre travels: from y = 3 to 0.5, one radius above the
    // floor.
    EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(QueryTest, AColliderOnAChildFollowsItsMovingParentForQueries) {
    engine::GameObject* hand = ctx.Make("Hand");
    auto* held = MakeBox(ctx, "Held", Vector3(0, 0, 0), Vector3(1, 1, 1));
    held->GetTransform()->SetParent(hand->GetTransform(), false);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 0, 0), 0.1f));
    hand->GetTransform()->SetPosition(Vector3(10, 0, 0));  // no frame in between: queries sync themselves
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0, 0), 0.1f));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(10, 0, 0), 0.1f));
    // The bounds follow the parent as well, again without a frame.
    EXPECT_NEAR(held->Bounds().Center().x, 10.0f, 1e-4f);
}

TEST_F(QueryTest, BoundsFollowScaleRotationAndCentre) {
    auto* box = MakeBox(ctx, "Box", Vector3(1, 2, 3), Vector3(2, 4, 6));
    box->center = Vector3(1, 0, 0);
    box->GetTransform()->SetLocalScale(Vector3(2, 1, 1));
    // The collider's centre offset is scaled with the object: x is 1 + 1 * 2 = 3. The width
    // doubles from 2 to 4, and y and z keep their values.
    engine::Bounds b = box->Bounds();
    EXPECT_EQ(b.Center(), Vector3(3, 2, 3));
    EXPECT_EQ(b.Size(), Vector3(4, 4, 6));
}

TEST_F(QueryTest, QueriesWithoutAnyColliderFindNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0, 0), 1.0f));
    // A zero direction cannot be normalised; the call still has to return with no hit.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3::Zero()));
}

}  // namespace

TEST_F(QueryTest, AnOnlookersQueryReadsTheWorldAsLastSyncedAndPushesNothingIntoIt) {
    auto* wall = MakeBox(ctx, "Wall", Vector3(5, 0, 0), Vector3(1, 2, 2));
    // This query also syncs the world, which fixes the wall at x = 5 as the state the onlooker
    // will see.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), 10.0f));
    wall->GetTransform()->SetPosition(Vector3(0, 0, 5));
    {
        engine::OnlookerQueries onlooker;
        // A second scope inside the first must not disturb it, so the queries below run with both
        // alive.
        engine::OnlookerQueries nested;
        // Still where the last sync put it, and looking twice does not move it either.
        EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), 10.0f));
        EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), 10.0f));
        EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 10.0f));
    }
    // Outside the scope a query syncs as always.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), 10.0f));
    // The wall's near face is now at z = 4, within the reach of 10.
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 10.0f));
}
