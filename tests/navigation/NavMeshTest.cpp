#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/navigation/NavigationTestSupport.h"

using engine::NavMesh;
using engine::NavMeshHit;
using engine::Vector3;
using navigation_test::BuildArena;
using navigation_test::kHalf;

namespace {

class NavMeshTest : public ::testing::Test {
protected:
    test::SceneContext ctx;
};

TEST_F(NavMeshTest, MarkedBoxCollidersOfASceneBakeIntoAMesh) {
    BuildArena(ctx, true);
    std::vector<engine::NavMeshBuildSource> sources;
    NavMesh::CollectSources(ctx.scene, sources);
    EXPECT_EQ(sources.size(), 6u);
    ASSERT_TRUE(NavMesh::BakeScene(ctx.scene));
    EXPECT_TRUE(NavMesh::HasMesh());
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinRangeAndFailsBeyondIt) {
    BuildArena(ctx, false);
    ASSERT_TRUE(NavMesh::BakeScene(ctx.scene));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(3, 2, 3), hit, 3.0f));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 3.0f, 0.05f);
    EXPECT_NEAR(hit.position.z, 3.0f, 0.05f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);  // the surface sits about a cell above the floor
    EXPECT_NEAR(hit.distance, 2.0f - hit.position.y, 1e-3f);
    EXPECT_EQ(hit.mask, 1);
    EXPECT_EQ(hit.normal, Vector3::Up());

    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(3, 2, 3), hit, 1.0f));
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(3, 2, 3), hit, 3.0f, 0));  // no area allowed
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(40, 0, 0), hit, 5.0f));
}

TEST_F(NavMeshTest, WallsAreCarvedOutByTheAgentRadius) {
    BuildArena(ctx, false);
    ASSERT_TRUE(NavMesh::BakeScene(ctx.scene));
    NavMeshHit hit;
    // The point right at the east wall snaps inward by the agent radius (0.5, whole cells).
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(kHalf - 0.05f, 0, 0), hit, 2.0f));
    EXPECT_LE(hit.position.x, kHalf - 0.45f);
    EXPECT_GE(hit.position.x, kHalf - 0.7f);
    // Wall tops are not walkable: a point above a wall snaps down beside it, not onto it.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(kHalf + 0.25f, 2.1f, 0), hit, 5.0f));
    EXPECT_LT(hit.position.y, 0.5f);
}

// A level loaded again bakes the boxes it baked last time: the mesh comes out the same, and a box that moved in
// between, however little, is baked where it now is.
TEST_F(NavMeshTest, BakingTheSameBoxesAgainGivesTheSameMeshAndAMovedBoxIsBakedAnew) {
    BuildArena(ctx, true);
    auto probe = [] {
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0.05f, 0, 0), hit, 3.0f));  // beside the divider
        return hit.position;
    };
    ASSERT_TRUE(NavMesh::BakeScene(ctx.scene));
    const Vector3 first = probe();
    NavMesh::Clear();
    ASSERT_TRUE(NavMesh::BakeScene(ctx.scene));
    EXPECT_EQ(probe(), first);

    engine::GameObject* divider = engine::GameObject::Find("Divider");
    ASSERT_NE(divider, nullptr);
    divider->GetTransform()->SetPosition(Vector3(0, 1, 8.0f));  // out of the way, against the north wall
    ASSERT_TRUE(NavMesh::BakeScene(ctx.scene));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0.05f, 0, 0), hit, 3.0f));
    EXPECT_LT(std::fabs(hit.position.x - 0.05f), 0.1f) << "the divider's old place is walkable now";
}

TEST_F(NavMeshTest, CalculatePathGoesAroundTheDivider) {
    BuildArena(ctx, true);
    ASSERT_TRUE(NavMesh::BakeScene(ctx.scene));
    engine::NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-5, 0, 0), Vector3(5, 0, 0), path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_GT(path.Length(), 14.0f);  // round an end of the wall, not 10 straight through it
}

TEST_F(NavMeshTest, AnUnreachableTargetGivesAPartialPath) {
    BuildArena(ctx, false);
    // An island floor outside the arena, cut off by the outer wall.
    navigation_test::MarkedBox(ctx, "Island", Vector3(20, -0.5f, 0), Vector3(6, 1, 6), true);
    ASSERT_TRUE(NavMesh::BakeScene(ctx.scene));
    engine::NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(20, 0, 0), path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, kHalf);
}

TEST_F(NavMeshTest, NothingWalkableBakesNoMeshAndSaysSo) {
    engine::LogCapture log;
    navigation_test::MarkedBox(ctx, "Rock", Vector3(0, 0, 0), Vector3(1, 1, 1), false);
    EXPECT_FALSE(NavMesh::BakeScene(ctx.scene));
    EXPECT_FALSE(NavMesh::HasMesh());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no walkable"));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 10.0f));
}

TEST_F(NavMeshTest, UnmarkedCollidersAndBodiesAreLeftOut) {
    BuildArena(ctx, false);
    engine::GameObject* loose = ctx.Make("Loose");
    loose->AddComponent<engine::BoxCollider>();
    std::vector<engine::NavMeshBuildSource> sources;
    NavMesh::CollectSources(ctx.scene, sources);
    EXPECT_EQ(sources.size(), 5u);
}

// A scene loaded through the build list gets its mesh before its objects come to life, so an agent enabled at
// load stands on it from its enable hook on.
TEST(NavMeshLoadTest, ALoadedSceneIsBakedBeforeItsAgentsEnable) {
    test::SceneContext ctx;
    engine::SceneManager::SetBuildList({engine::BuildScene{"Level0", "Level0"}});
    engine::SceneManager::SetContentLoader([](engine::Scene target, const engine::BuildScene&) {
        engine::GameObject* floor = engine::GameObject::CreateIn(target, "Floor");
        floor->GetTransform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<engine::BoxCollider>()->size = Vector3(20, 1, 20);
        floor->AddComponent<engine::NavigationStatic>();
        engine::GameObject* enemy = engine::GameObject::CreateIn(target, "Enemy");
        enemy->GetTransform()->SetPosition(Vector3(2, 0, 2));
        enemy->AddComponent<engine::NavMeshAgent>();
        return true;
    });
    engine::LogCapture log;
    engine::SceneManager::LoadScene(0);
    ctx.Step(1);
    engine::GameObject* enemy = engine::GameObject::Find("Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->GetComponent<engine::NavMeshAgent>()->IsOnNavMesh());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // Unloading the level takes its mesh away.
    engine::SceneManager::SetContentLoader([](engine::Scene, const engine::BuildScene&) { return true; });
    engine::SceneManager::LoadScene(0);
    ctx.Step(1);
    EXPECT_FALSE(NavMesh::HasMesh());
    engine::SceneManager::SetContentLoader(nullptr);
    engine::SceneManager::SetBuildList({});
}

}  // namespace
