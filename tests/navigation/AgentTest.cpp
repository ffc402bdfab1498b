/*
 * Drives navigation agents through whole simulated frames and checks where they end up and what
 * they report on the way. The fixture builds a walled arena with a divider and bakes its mesh
 * before a test creates an agent, because an agent finds its place on the mesh when it is enabled.
 * A typical test then sets a destination, steps the scene and reads back position, remaining
 * distance and velocity. Log captures opened along the way check the warnings and errors. The last
 * test leaves the fixture out to start without a mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavWorld.h"
#include "tests/navigation/NavigationTestSupport.h"

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::Vector3;
using navigation_test::BuildArena;
using navigation_test::kHalf;
using navigation_test::MakeAgent;

namespace {

class AgentTest : public ::testing::Test {
protected:
    // The second argument adds the divider wall at x = 0. A failed assertion in SetUp makes gtest
    // skip the test body, so no test runs on an arena without a mesh.
    void SetUp() override {
        BuildArena(ctx, true);
        ASSERT_TRUE(NavMesh::BakeScene(ctx.scene));
    }
    test::SceneContext ctx;
};

// Height is left out because the baked surface lies slightly above the floor, which would
// otherwise count as distance from a goal given at y = 0.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(AgentTest, AnAgentWalksAroundAWallToItsDestinationAndStopsWithinItsStoppingDistance) {
    NavMeshAgent* agent = MakeAgent(ctx, "Enemy", Vector3(-5, 0, 0));
    agent->stoppingDistance = 0.5f;
    const Vector3 goal(5, 0, 0);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_FALSE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath());
    float remaining = agent->RemainingDistance();
    // The straight line is 10 long. Passing x = 0 at |z| = 6 takes 2·sqrt(5² + 6²), about 15.6, so
    // anything over 14 means the detour is counted in.
    EXPECT_GT(remaining, 14.0f);  // the way round the divider, known at once

    int rises = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        ctx.Step(1);
        const Vector3 p = agent->GetTransform()->Position();
        // The agent's centre has to stay its radius away from the wall faces at |x| = 0.25, less
        // 0.05 of slack. Past |z| = 6 it is free to cross.
        ASSERT_FALSE(std::fabs(p.x) < 0.25f + agent->radius - 0.05f && std::fabs(p.z) < 6.0f)
            << "walked through the divider at frame " << frame;
        const float now = agent->RemainingDistance();
        // Each frame is compared with the one before, not with the smallest value so far; the 1e-3
        // absorbs rounding.
        if (now > remaining + 1e-3f)
            ++rises;
        remaining = now;
    }
    EXPECT_EQ(rises, 0) << "the remaining distance should only fall";
    EXPECT_LE(remaining, agent->stoppingDistance);
    EXPECT_LE(FlatDistance(agent->GetTransform()->Position(), goal), agent->stoppingDistance + 0.05f);
    EXPECT_NEAR(agent->Velocity().Magnitude(), 0.0f, 0.05f);
    EXPECT_EQ(agent->Destination().x, agent->Destination().x);  // finite, not NaN
    EXPECT_NEAR(FlatDistance(agent->Destination(), goal), 0.0f, 0.05f);
}

TEST_F(AgentTest, AnAgentWithoutStoppingDistanceHasNoDistanceLeftOnceItHasArrived) {
    NavMeshAgent* agent = MakeAgent(ctx, "Enemy", Vector3(5, 0, 2));
    agent->stoppingDistance = 0.0f;
    ASSERT_TRUE(agent->SetDestination(Vector3(7, 0, -3)));
    ctx.Step(60 * 10);
    EXPECT_NEAR(FlatDistance(agent->GetTransform()->Position(), agent->Destination()), 0.0f, 0.05f);
    // The position may be up to 0.05 off, but the reported distance must be down to 0 here.
    // Otherwise the usual arrival test, remaining <= stoppingDistance, would never come true with
    // a stopping distance of 0.
    EXPECT_LE(agent->RemainingDistance(), agent->stoppingDistance);
}

// The mesh is already carved in by the agent radius: an agent sent to a point beside a wall walks all the way
// to the mesh's edge there, and into a corner, rather than keeping its radius again from that edge.
TEST_F(AgentTest, AnAgentReachesTheEdgeOfTheMeshBesideAWallAndInACorner) {
    // The goals lie 0.25 from a wall, inside the strip of about 0.5 that baking removes, so each
    // one has to be snapped.
    const Vector3 goals[] = {Vector3(3, 0, -kHalf + 0.25f), Vector3(-kHalf + 0.25f, 0, 4),
                             Vector3(kHalf - 0.25f, 0, kHalf - 0.25f)};
    for (const Vector3& goal : goals) {
        NavMeshAgent* agent = MakeAgent(ctx, "Fetcher", Vector3(5, 0, 2));
        ASSERT_TRUE(agent->SetDestination(goal));
        const Vector3 edge = agent->Destination();  // the goal snapped onto the mesh
        for (int frame = 0; frame < 60 * 10; ++frame)
            ctx.Step(1);
        EXPECT_LT(FlatDistance(agent->GetTransform()->Position(), edge), 0.1f)
            << "stopped at " << agent->GetTransform()->Position() << " short of " << edge;
        // In the corner the shortfall applies on both axes. An inset of up to 0.7 leaves 0.45 on
        // each, about 0.64 diagonally, and the 0.1 allowed above brings it to 0.74.
        EXPECT_LT(FlatDistance(agent->GetTransform()->Position(), goal), 0.8f);
        // Takes the finished agent off the mesh, so that it does not stand in the way of the next
        // one.
        agent->GetGameObject()->SetActive(false);
    }
}

TEST_F(AgentTest, AnAgentTurnsTowardItsTravelUnlessAutomaticRotationIsOff) {
    NavMeshAgent* turning = MakeAgent(ctx, "Turning", Vector3(-5, 0, -8));
    NavMeshAgent* fixed = MakeAgent(ctx, "Fixed", Vector3(-5, 0, 8));
    fixed->updateRotation = false;
    turning->SetDestination(Vector3(-5, 0, -2));  // straight along +z... then the look is +z
    fixed->SetDestination(Vector3(-9, 0, 8));
    ctx.Step(120);
    // A z of 0.9 in a unit vector means within about 26 degrees of +z.
    EXPECT_GT(turning->GetTransform()->Forward().z, 0.9f);
    // This agent travels along -x, at right angles to the identity rotation's forward, so any
    // turning would show.
    EXPECT_EQ(fixed->GetTransform()->Rotation(), engine::Quaternion::Identity());
}

TEST_F(AgentTest, ADestinationOffTheMeshIsSnappedWhenNearAndRefusedWhenFar) {
    NavMeshAgent* agent = MakeAgent(ctx, "Enemy", Vector3(-5, 0, 0));
    // Just past the east wall: the nearest walkable point is inside the arena.
    ASSERT_TRUE(agent->SetDestination(Vector3(kHalf + 0.4f, 0, 3)));
    EXPECT_LT(agent->Destination().x, kHalf);
    EXPECT_NEAR(agent->Destination().z, 3.0f, 0.1f);

    engine::LogCapture log;
    // Drops the path from the successful call first, so that HasPath below can only reflect the
    // refused one.
    agent->ResetPath();
    EXPECT_FALSE(agent->SetDestination(Vector3(60, 0, 60)));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Enemy"));
    EXPECT_FALSE(agent->SetDestination(Vector3(60, 0, 60)));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "one warning, not one per frame";
    // Following something that leaves the mesh now and then (a ball thrown high) warns only the first time.
    ASSERT_TRUE(agent->SetDestination(Vector3(3, 0, 3)));
    // The same spot 8 units up is too far from the mesh to snap. The count stays at 1 although a
    // destination was accepted in between, so success does not re-arm the warning.
    EXPECT_FALSE(agent->SetDestination(Vector3(3, 8, 3)));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(AgentTest, DisablingDropsThePathAndReEnablingPlacesTheAgentAtOnce) {
    NavMeshAgent* agent = MakeAgent(ctx, "Enemy", Vector3(-5, 0, 0));
    ASSERT_TRUE(agent->SetDestination(Vector3(-5, 0, 5)));
    ctx.Step(30);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->IsOnNavMesh());
    {
        engine::LogCapture log;
        // Asking a disabled agent for a path is reported as an error, whereas a target out of
        // reach is only a warning.
        EXPECT_FALSE(agent->SetDestination(Vector3(-5, 0, 5)));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "disabled"));
    }
    agent->GetTransform()->SetPosition(Vector3(3, 1.5f, 3));  // moved meanwhile, above the floor
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(agent->GetTransform()->Position().y, 0.3f);  // put down on the mesh inside the enable hook
    EXPECT_TRUE(agent->SetDestination(Vector3(5, 0, 5)));

    // Deactivating the whole object must have the same effect as disabling the component, so the
    // round trip is repeated that way.
    agent->GetGameObject()->SetActive(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    agent->GetGameObject()->SetActive(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(Vector3(5, 0, 5)));
}

TEST_F(AgentTest, ResetPathStopsSteeringAndWarpMovesWithoutAPath) {
    NavMeshAgent* agent = MakeAgent(ctx, "Enemy", Vector3(-5, 0, 0));
    ASSERT_TRUE(agent->SetDestination(Vector3(-5, 0, 8)));
    ctx.Step(20);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    // With no path, the destination reads as the agent's own position.
    EXPECT_NEAR(FlatDistance(agent->Destination(), agent->GetTransform()->Position()), 0.0f, 1e-3f);
    // The agent was moving when its path was dropped; a second of frames gives it time to come to
    // rest.
    ctx.Step(60);
    EXPECT_NEAR(agent->Velocity().Magnitude(), 0.0f, 0.05f);

    ASSERT_TRUE(agent->SetDestination(Vector3(-5, 0, 8)));
    ASSERT_TRUE(agent->Warp(Vector3(6, 0, -6)));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(FlatDistance(agent->GetTransform()->Position(), Vector3(6, 0, -6)), 0.0f, 0.05f);
    EXPECT_FALSE(agent->Warp(Vector3(60, 0, 60)));
    EXPECT_TRUE(agent->IsOnNavMesh());  // a failed warp leaves it where it was
}

TEST_F(AgentTest, AStoppedAgentKeepsItsPathButDoesNotMove) {
    NavMeshAgent* agent = MakeAgent(ctx, "Enemy", Vector3(-5, 0, -5));
    ASSERT_TRUE(agent->SetDestination(Vector3(-5, 0, 5)));
    agent->SetIsStopped(true);
    ctx.Step(60);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(agent->GetTransform()->Position().z, -5.0f, 0.05f);
    agent->SetIsStopped(false);
    ctx.Step(60);
    // The path kept while stopped is taken up again without a new SetDestination: within 60 frames
    // the agent has covered more than 2 units.
    EXPECT_GT(agent->GetTransform()->Position().z, -3.0f);
}

TEST_F(AgentTest, WritingTheVelocityOverridesSteeringForOneFrame) {
    NavMeshAgent* agent = MakeAgent(ctx, "Enemy", Vector3(-5, 0, -5));
    ctx.Step(1);  // the first frame is one fixed step long; later ones 1/60 s
    agent->SetVelocity(Vector3(6, 0, 0));
    ctx.Step(1);
    // One frame of 1/60 s at 6 units per second moves it 0.1, from -5 to -4.9.
    EXPECT_NEAR(agent->GetTransform()->Position().x, -5.0f + 6.0f / 60.0f, 0.01f);
    EXPECT_NEAR(agent->Velocity().x, 6.0f, 1e-4f);
}

TEST_F(AgentTest, ManyAgentsCrossingDoNotPassThroughEachOtherOrWalls) {
    // The two swap places along the same line, so they meet head-on and have to step aside.
    NavMeshAgent* a = MakeAgent(ctx, "A", Vector3(-8, 0, 8));
    NavMeshAgent* b = MakeAgent(ctx, "B", Vector3(-2, 0, 8));
    a->SetDestination(Vector3(-2, 0, 8));
    b->SetDestination(Vector3(-8, 0, 8));
    // Starts above any distance possible here, as the agents begin 6 apart, so the first frame
    // sets it.
    float closest = 100.0f;
    for (int frame = 0; frame < 240; ++frame) {
        ctx.Step(1);
        closest = std::min(closest, FlatDistance(a->GetTransform()->Position(), b->GetTransform()->Position()));
    }
    EXPECT_GT(closest, 0.6f);
    EXPECT_LT(FlatDistance(a->GetTransform()->Position(), Vector3(-2, 0, 8)), 0.3f);
}

// The crowd starts small and doubles as agents come, each agent keeping its place and path across the move;
// past the most it holds, an agent is reported and stays off the mesh until a slot frees.
TEST_F(AgentTest, TheCrowdGrowsWithItsAgentsWhoKeepTheirPathsAndAnAgentBeyondTheMostIsReported) {
    NavMeshAgent* walker = MakeAgent(ctx, "Walker", Vector3(-5, 0, -8));
    ASSERT_TRUE(walker->SetDestination(Vector3(5, 0, -8)));
    ctx.Step(10);
    const Vector3 before = walker->GetTransform()->Position();
    std::vector<NavMeshAgent*> crowd;
    // Starts at 1 because the walker already holds a slot, which brings the total to exactly
    // kMaxAgents. Rows hold 30 agents spaced 0.6 apart: i = 31 lands at x = -8.4, z = -3.4. The
    // rows begin at z = -4, clear of the walker's line at z = -8.
    for (int i = 1; i < engine::NavWorld::kMaxAgents; ++i)
        crowd.push_back(MakeAgent(
            ctx, "Crowd",
            Vector3(-9.0f + 0.6f * static_cast<float>(i % 30), 0, -4.0f + 0.6f * static_cast<float>(i / 30))));
    EXPECT_EQ(engine::NavWorld::Get().CrowdRoom(), engine::NavWorld::kMaxAgents);
    for (NavMeshAgent* a : crowd)
        ASSERT_TRUE(a->IsOnNavMesh());
    EXPECT_TRUE(walker->HasPath());
    // No frame has been stepped since the position was taken, so any difference would come from
    // the crowd's growth itself.
    EXPECT_EQ(walker->GetTransform()->Position(), before);
    // At z = -8 the way is straight and passes the end of the divider, so the distance left is
    // simply the difference in x.
    EXPECT_NEAR(walker->RemainingDistance(), 5.0f - before.x, 0.1f);
    ctx.Step(1);
    EXPECT_GT(walker->GetTransform()->Position().x, before.x) << "the walker stopped when the crowd grew";

    engine::LogCapture log;
    NavMeshAgent* extra = MakeAgent(ctx, "Extra", Vector3(5, 0, 5));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the crowd is full"));
    EXPECT_FALSE(extra->IsOnNavMesh());
    EXPECT_FALSE(extra->SetDestination(Vector3(6, 0, 6)));
    // Disabling a member frees its slot. Turning the extra agent off and on then runs its enable
    // hook again, which asks for a place anew.
    crowd.front()->SetEnabled(false);
    extra->SetEnabled(false);
    extra->SetEnabled(true);
    EXPECT_TRUE(extra->IsOnNavMesh());
    EXPECT_TRUE(extra->SetDestination(Vector3(6, 0, 6)));
}

TEST(AgentWithoutMeshTest, AnAgentWithNoMeshWarnsAndAnswersSafely) {
    test::SceneContext ctx;
    engine::LogCapture log;
    NavMeshAgent* agent = MakeAgent(ctx, "Lost", Vector3(0, 0, 0));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Lost"));
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vector3(1, 0, 1)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not on a navigation mesh"));
    // Off the mesh the distance is infinite, not the 0 of an agent that merely has no path, so a
    // comparison with the stopping distance cannot mistake it for arrival.
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
    EXPECT_TRUE(std::isinf(agent->Destination().x));
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
    ctx.Step(5);

    // A mesh baked later picks the agent up.
    BuildArena(ctx, false);
    ASSERT_TRUE(NavMesh::BakeScene(ctx.scene));
    EXPECT_TRUE(agent->IsOnNavMesh());
}

}  // namespace
