/*
 * Checks the controllers that choose where an AI agent goes next, and the follower that walks an
 * agent there. Each test builds a scene with points and an agent, hands the agent to a controller
 * through Initialize and then calls GoToNext. The random and sequential controllers answer with a
 * point at once, while the deflecting kind returns null and sets its target later from a routine,
 * so frames must be stepped before its target is read. Time is counted in frames of 1/60 s, and
 * tests that depend on chance seed the random generator first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Objects.h"
#include "game/kit/ai/KelAITargetFollower.h"
#include "game/kit/ai/KelMoveTargetWithoutNoticeAITargetControllerBase.h"
#include "game/kit/ai/KelRandomAITargetController.h"
#include "game/kit/ai/KelSequentialRandomAITargetController.h"
#include "game/kit/ai/KelTargetPointChaseAITargetController.h"
#include "tests/navigation/NavigationTestSupport.h"
#include "tests/support/SceneContext.h"

using engine::Transform;
using engine::Vector3;

/// A deflecting controller whose real target is whatever the test sets.
class ChaseGoalController final : public KelMoveTargetWithoutNoticeAITargetControllerBase {
    ENGINE_TYPE(ChaseGoalController, KelMoveTargetWithoutNoticeAITargetControllerBase)
public:
    // A Ref, because tests destroy the goal's object while the controller still refers to it.
    engine::Ref<Transform> goal;

protected:
    // Reads goal afresh on each call, so a test may set it before or after Initialize; both orders
    // occur below.
    Transform* GetCurrentTarget() override { return goal.Get(); }
};

ENGINE_REGISTER(ChaseGoalController, "tests.kit") {}

namespace {

// Places the object before adding the component that marks it as a target, and returns the
// Transform because that is what controllers hand out and tests compare.
Transform* Point(test::SceneContext& ctx, const char* name, const Vector3& at) {
    engine::GameObject* go = ctx.Make(name);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<KelAITargetPoint>();
    return go->GetTransform();
}

// The object's name matters: a warning checked below quotes 'Agent'.
Transform* Agent(test::SceneContext& ctx, const Vector3& at) {
    engine::GameObject* go = ctx.Make("Agent");
    go->GetTransform()->SetPosition(at);
    return go->GetTransform();
}

}  // namespace

TEST(AiTargets, ReachedIsStrictlyInsideTheStoppingDistanceInTheHorizontalPlane) {
    enum class Kind { Random, Deflecting };
    struct Case {
        const char* what;
        Kind kind;
        Vector3 agent, target;
        float stop;
        bool initialize, killTarget;
        bool reached;
    };
    // The first case is sqrt(0.3² + 0.4²) = 0.5 away once the 3 units of height are ignored, so it
    // is inside 1. The second is sqrt(0.6² + 0.8²) = 1, which is not less than 1. In the
    // uninitialized and destroyed cases agent and target share one spot, so a distance of 0 cannot
    // be why they are not reached.
    const Case cases[] = {
        {"0.5 away and 3 higher", Kind::Random, Vector3(0, 0, 0), Vector3(0.3f, 3, 0.4f), 1, true, false, true},
        {"exactly the stopping distance", Kind::Random, Vector3(0, 0, 0), Vector3(0.6f, 0, 0.8f), 1, true, false,
         false},
        {"just outside", Kind::Random, Vector3(1, 0, 1), Vector3(1, 0, 2.01f), 1, true, false, false},
        {"before Initialize", Kind::Random, Vector3(0, 0, 0), Vector3(0, 0, 0), 1, false, false, false},
        {"the target was destroyed", Kind::Random, Vector3(0, 0, 0), Vector3(0, 0, 0), 1, true, true, false},
        {"deflecting: 0.5 away and 3 higher", Kind::Deflecting, Vector3(0, 0, 0), Vector3(0.3f, 3, 0.4f), 1, true,
         false, true},
        {"deflecting: exactly the distance", Kind::Deflecting, Vector3(0, 0, 0), Vector3(0, 5, 2), 2, true, false,
         false},
        {"deflecting: before Initialize", Kind::Deflecting, Vector3(0, 0, 0), Vector3(0, 0, 0), 1, false, false, false},
        {"deflecting: the target was destroyed", Kind::Deflecting, Vector3(0, 0, 0), Vector3(0, 0, 0), 1, true, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        // The scene has a single point, which leaves the random controller nothing to choose
        // between.
        Transform* target = Point(ctx, "Point", c.target);
        Transform* agent = Agent(ctx, c.agent);
        KelAITargetControllerBase* controller = nullptr;
        if (c.kind == Kind::Random) {
            auto* random = agent->GetGameObject()->AddComponent<KelRandomAITargetController>();
            if (c.initialize)
                random->Initialize(agent);
            random->GoToNext();
            controller = random;
        } else {
            auto* chase = agent->GetGameObject()->AddComponent<ChaseGoalController>();
            chase->goal = target;
            if (c.initialize)
                chase->Initialize(agent);
            chase->GoToNext();
            // This controller's target is set by its routine, so a frame has to run before there
            // is anything to reach.
            ctx.Step(1);
            controller = chase;
        }
        if (c.killTarget) {
            engine::Destroy(target->GetGameObject());
            ctx.Step(1);
        }
        EXPECT_EQ(controller->IsReachedToTargetPosition(c.stop), c.reached);
    }
}

TEST(AiTargets, TheSequentialControllerVisitsEveryPointOncePerCycle) {
    // Several seeds, since a controller that repeats points could visit all three by luck with one
    // of them.
    for (int seed : {1, 2, 3, 17, 99}) {
        SCOPED_TRACE(seed);
        test::SceneContext ctx;
        engine::Random::InitState(seed);
        const std::set<Transform*> all{Point(ctx, "A", Vector3(1, 0, 0)), Point(ctx, "B", Vector3(2, 0, 0)),
                                       Point(ctx, "C", Vector3(3, 0, 0))};
        Transform* agent = Agent(ctx, Vector3());
        auto* controller = agent->GetGameObject()->AddComponent<KelSequentialRandomAITargetController>();
        controller->Initialize(agent);
        // Cycles after the first show that the points are dealt out again. A repeat within a cycle
        // leaves fewer than three in the set, and the comparison fails.
        for (int cycle = 0; cycle < 4; ++cycle) {
            std::set<Transform*> seen;
            for (int i = 0; i < 3; ++i) {
                Transform* next = controller->GoToNext();
                ASSERT_NE(next, nullptr);
                EXPECT_TRUE(controller->Target() == next && controller->TargetPosition().Equals(next->Position()));
                seen.insert(next);
            }
            EXPECT_EQ(seen, all) << "cycle " << cycle;
        }
    }
}

TEST(AiTargets, DestroyedPointsAreSkippedAndWithNoneLeftTheTargetStays) {
    struct Case {
        const char* what;
        bool sequential;
    };
    for (const Case& c : {Case{"random", false}, Case{"sequential", true}}) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        engine::Random::InitState(5);
        Transform* keep = Point(ctx, "Keep", Vector3(4, 0, 4));
        Transform* gone1 = Point(ctx, "Gone1", Vector3(1, 0, 0));
        Transform* gone2 = Point(ctx, "Gone2", Vector3(2, 0, 0));
        Transform* agent = Agent(ctx, Vector3());
        // The sequential controller is used through the random one's type, so both run the same
        // checks.
        KelRandomAITargetController* controller =
            c.sequential ? agent->GetGameObject()->AddComponent<KelSequentialRandomAITargetController>()
                         : agent->GetGameObject()->AddComponent<KelRandomAITargetController>();
        controller->Initialize(agent);
        // Destroyed after Initialize, when the controller may already hold these points.
        engine::Destroy(gone1->GetGameObject());
        engine::Destroy(gone2->GetGameObject());
        ctx.Step(1);
        // Six calls over what were three points give a dead one repeated chances to turn up.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(controller->GoToNext(), keep);
        // At most one rather than exactly one, which leaves room for a controller that takes a
        // point off its list while using it.
        EXPECT_LE(controller->RandomTargets().size(), 1u) << "the dead points were dropped";

        engine::Destroy(keep->GetGameObject());
        ctx.Step(1);
        // Gives the controller a recognisable position without a point, so that a failed GoToNext
        // changing it would show.
        controller->GoToPosition(Vector3(9, 0, 9));
        engine::LogCapture log;
        EXPECT_EQ(controller->GoToNext(), nullptr);
        EXPECT_EQ(controller->GoToNext(), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Agent' has no target point"));
        EXPECT_TRUE(controller->TargetPosition().Equals(Vector3(9, 0, 9))) << "nothing changes without a point";
        EXPECT_EQ(controller->GoToLast(), nullptr);
    }
}

TEST(AiTargets, TheDeflectingControllerSetsItsTargetAfterGoToNextAndRunsOneRoutineHoweverOftenItIsCalled) {
    test::SceneContext ctx;
    engine::Random::InitState(11);
    Transform* goal = Point(ctx, "Goal", Vector3(0, 0, 8));
    Transform* agent = Agent(ctx, Vector3());
    auto* controller = agent->GetGameObject()->AddComponent<ChaseGoalController>();
    controller->Initialize(agent);
    controller->goal = goal;
    // The scheduler is shared, so its count is compared with this baseline rather than with a
    // fixed number.
    const std::size_t routinesBefore = engine::RoutineScheduler::Get().RunningCount();

    EXPECT_EQ(controller->GoToNext(), nullptr);
    EXPECT_EQ(controller->Target(), nullptr) << "found by the routine, after GoToNext returned";
    // Nine more calls, one per frame; if each started a routine, the difference below would be 10
    // instead of 1.
    for (int call = 1; call < 10; ++call) {
        ctx.Step(1);
        EXPECT_EQ(controller->GoToNext(), nullptr);
    }
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount() - routinesBefore, 1u);
    ctx.Step(1);
    EXPECT_EQ(controller->Target(), goal);
    EXPECT_TRUE(controller->TargetPosition().Equals(goal->Position()));

    // Towards the goal for 2 s, off for 2 s, back for 2 s, and so on: deflections at 2, 6 and 10 s.
    int deflections = 0;
    Vector3 last = controller->TargetPosition();
    // These 600 frames are 10 s, and the frames stepped above come on top, so the deflection at 10
    // s still falls inside the loop.
    for (int frame = 0; frame < 600; ++frame) {
        ctx.Step(1);
        const Vector3 now = controller->TargetPosition();
        // Turning back to the goal changes the position too, so a change counts as a deflection
        // just when it does not land on the goal.
        if (!now.Equals(last) && !now.Equals(goal->Position()))
            ++deflections;
        last = now;
    }
    EXPECT_EQ(deflections, 3);
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount() - routinesBefore, 1u);
}

TEST(AiTargets, DeflectionsLieFiveToTenUnitsOffOnEachAxisAndOnTheNavigationMeshWhenThereIsOne) {
    struct Case {
        const char* what;
        bool mesh;
        Vector3 start;
    };
    // Goal and agent share the start, so an offset measured from it holds for either. From the
    // corner an offset of 10 could reach 18 on an axis; a target kept on the mesh may therefore
    // lie nearer, and the 5 to 10 check is left to the case without a mesh.
    const Case cases[] = {{"no mesh", false, Vector3(0, 0, 0)}, {"mesh, agent in a corner", true, Vector3(8, 0, 8)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        engine::Random::InitState(3);
        if (c.mesh) {
            navigation_test::BuildArena(ctx, false);
            ASSERT_TRUE(engine::NavMesh::BakeScene(ctx.scene));
        }
        Transform* goal = Point(ctx, "Goal", c.start);
        Transform* agent = Agent(ctx, c.start);
        auto* controller = agent->GetGameObject()->AddComponent<ChaseGoalController>();
        controller->Initialize(agent);
        controller->goal = goal;
        controller->GoToNext();
        int checked = 0;
        Vector3 last = controller->TargetPosition();
        // 80 s at one deflection every 4 s, starting at 2 s and ending at 78 s, gives the 20
        // expected below.
        for (int frame = 0; frame < 60 * 80; ++frame) {
            ctx.Step(1);
            const Vector3 now = controller->TargetPosition();
            if (!now.Equals(last) && !now.Equals(goal->Position())) {
                ++checked;
                const float dx = std::fabs(now.x - c.start.x);
                const float dz = std::fabs(now.z - c.start.z);
                if (c.mesh) {
                    EXPECT_LE(std::fabs(now.x), navigation_test::kHalf);
                    EXPECT_LE(std::fabs(now.z), navigation_test::kHalf);
                    engine::NavMeshHit hit;
                    // The small radius asks for the target itself to lie on the mesh, not merely
                    // near it.
                    ASSERT_TRUE(engine::NavMesh::SamplePosition(now, hit, 0.05f));
                } else {
                    // The limits hold per axis, so the straight distance runs from about 7.1 (5
                    // and 5) to about 14.1 (10 and 10).
                    EXPECT_TRUE(dx >= 5 && dx <= 10 && dz >= 5 && dz <= 10) << dx << ", " << dz;
                }
            }
            last = now;
        }
        EXPECT_EQ(checked, 20);
        // The mesh is reached through static calls rather than the scene context, so it is cleared
        // for whatever runs next.
        if (c.mesh)
            engine::NavMesh::Clear();
    }
}

TEST(AiTargets, TheDeflectingRoutineStopsWithItsObjectAndEndsWhenTheTargetIsGoneAtATurnBack) {
    test::SceneContext ctx;
    const std::size_t before = engine::RoutineScheduler::Get().RunningCount();
    Transform* goal = Point(ctx, "Goal", Vector3(0, 0, 8));
    Transform* agent = Agent(ctx, Vector3());
    auto* controller = agent->GetGameObject()->AddComponent<ChaseGoalController>();
    controller->Initialize(agent);
    controller->goal = goal;
    controller->GoToNext();
    // Half a second is well before the first deflection at 2 s, so it is the deactivation that
    // stops the routine and not its own course.
    ctx.Step(30);
    agent->GetGameObject()->SetActive(false);
    ctx.Step(1);
    EXPECT_FALSE(controller->IsRoutineRunning());
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), before);

    engine::LogCapture log;
    controller->GoToNext();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "inactive"));
    agent->GetGameObject()->SetActive(true);
    controller->GoToNext();
    ctx.Step(60 * 3);  // past the first deflection
    // At 3 s the controller is in its deflected stretch, from 2 to 4 s. The goal goes missing
    // there, and the two further seconds run past the turn back, where the routine finds no target
    // and ends.
    engine::Destroy(goal->GetGameObject());
    ctx.Step(60 * 2);
    EXPECT_FALSE(controller->IsRoutineRunning()) << "no target at the turn back";
}

TEST(AiTargets, AFollowerWalksANavigationAgentFromPointToPoint) {
    struct Case {
        const char* what;
        // A function per case, since the component type is a template argument and cannot be
        // stored in the table.
        std::function<KelAITargetControllerBase*(engine::GameObject*)> add;
        // Lower for the chasing controller, whose deflections lead it away from the point for part
        // of the time.
        int arrivals;  // at least, in 40 s
    };
    const Case cases[] = {
        {"sequential", [](engine::GameObject* go) { return go->AddComponent<KelSequentialRandomAITargetController>(); },
         6},
        {"chasing with deflections",
         [](engine::GameObject* go) { return go->AddComponent<KelTargetPointChaseAITargetController>(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        engine::Random::InitState(7);
        navigation_test::BuildArena(ctx, false);
        ASSERT_TRUE(engine::NavMesh::BakeScene(ctx.scene));
        Point(ctx, "A", Vector3(-6, 0, -6));
        Point(ctx, "B", Vector3(6, 0, -6));
        Point(ctx, "C", Vector3(0, 0, 6));
        engine::NavMeshAgent* agent = navigation_test::MakeAgent(ctx, "Dummy", Vector3(0, 0, 0));
        // Inactive while the parts are added, so that controller and follower come to life
        // together when the object is switched on.
        agent->GetGameObject()->SetActive(false);
        c.add(agent->GetGameObject());
        auto* follower = agent->GetGameObject()->AddComponent<KelAITargetFollower>();
        agent->GetGameObject()->SetActive(true);
        ctx.Step(60 * 40);
        EXPECT_GE(follower->Arrivals(), c.arrivals);
        engine::NavMesh::Clear();
    }
}
