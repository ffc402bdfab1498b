/*
 * Drives an opponent's body directly and checks its health, stun, walking and event order. Each
 * test builds a scene with the arena and its baked navigation mesh, then calls the body's methods,
 * runs frames and reads back its state, its own callbacks and the messages on the bus. Damage and
 * death travel over the bus, while cancelled and finished walks are reported through the body's
 * own events. A hit during a stun is dropped, so tests that need several hits to count run the
 * stun out in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/KelMessageBus.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector3;
using match_test::EventLog;
using match_test::MatchScene;
using match_test::SeenEvent;

namespace {

// Long enough to outlast a stun: 80 frames of 1/60 s are about 1.33 s. The walking test below
// relies on the body still being down after 60 frames, so the stun must end between those two
// marks.
constexpr int kStunFrames = 80;

// An opponent's body on its own: its decision maker is switched off so that only the test moves it.
NavmeshAgentController* MakeBody(MatchScene& scene, Vector3 position) {
    // The callback runs while the object is still inactive, so Enemy is already disabled when the
    // character comes to life and gets no frame in which to issue a move of its own.
    NavmeshAgentController* body = scene.MakeEnemy(
        "Opponent", position, [](engine::GameObject* go) { go->GetComponent<Enemy>()->SetEnabled(false); });
    body->Activate();
    return body;
}

// Compares positions on the ground plane, so a height difference between body and target does not
// count: (3, 1, 4) and (0, 5, 0) are 5 apart. The arguments are copies, so the caller's vectors
// keep their height.
float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Vector3::Distance(a, b);
}

TEST(NavmeshAgentController, HitsReportTheHealthLeftUntilTheOneThatKillsAndABigHitOnlyKills) {
    struct Case {
        std::vector<int> hits;
        std::vector<SeenEvent> expected;
    };
    // Three single hits take the health from 3 to 2, 1 and 0, and the last one publishes the death
    // alone, without a damage event for 0. A hit of 5 overshoots the 3 points, yet the health must
    // stop at 0.
    const Case cases[] = {
        {{1, 1, 1},
         {{"OnCharacterTakeDamage", "Opponent", 2},
          {"OnCharacterTakeDamage", "Opponent", 1},
          {"OnCharacterDeath", "Opponent", 0}}},
        {{5}, {{"OnCharacterDeath", "Opponent", 0}}},
    };
    for (const Case& c : cases) {
        MatchScene scene;
        scene.BuildArena();
        NavmeshAgentController* body = MakeBody(scene, Vector3(0, 0, 0));
        auto* animator = body->GetComponent<engine::Animator>();
        scene.Step(2);
        // Recording starts after the warm-up frames, so the list holds just what the hits cause.
        EventLog log;
        for (int damage : c.hits) {
            body->TakeDamage(damage);
            if (body->CurrentHealth() > 0) {
                EXPECT_FALSE(body->Active()) << "stunned";
                EXPECT_TRUE(animator->GetBool("Hit"));
                EXPECT_TRUE(body->StunParticle()->IsPlaying());
                scene.Step(kStunFrames);
                EXPECT_TRUE(body->Active()) << "up again";
                EXPECT_TRUE(animator->GetBool("GetUp"));
                EXPECT_FALSE(body->StunParticle()->IsPlaying());
            }
        }
        EXPECT_EQ(log.Events(), c.expected);
        EXPECT_EQ(body->CurrentHealth(), 0);
        EXPECT_TRUE(animator->GetBool("Death"));
        EXPECT_FALSE(body->Active());
    }
}

TEST(NavmeshAgentController, AStunnedOrDeadOpponentIgnoresHitsAndNothingBringsTheDeadBack) {
    MatchScene scene;
    scene.BuildArena();
    NavmeshAgentController* body = MakeBody(scene, Vector3(0, 0, 0));
    scene.Step(2);
    EventLog log;
    body->TakeDamage(1);
    // Lands in the same frame as the first hit, while the body is stunned, so the health stays at
    // 2 instead of falling to 1.
    body->TakeDamage(1);
    EXPECT_EQ(body->CurrentHealth(), 2);
    scene.Step(kStunFrames);
    body->TakeDamage(1);
    EXPECT_EQ(body->CurrentHealth(), 1) << "after the stun it can be hit again";
    scene.Step(kStunFrames);
    body->TakeDamage(1);
    ASSERT_EQ(body->CurrentHealth(), 0);

    body->Activate();
    body->Resume();
    EXPECT_FALSE(body->Active());
    body->TakeDamage(1);
    scene.Step(kStunFrames);
    EXPECT_EQ(log.Count("OnCharacterDeath"), 1);
    // Two damage events (2 and 1 left) and one death make three; the hit during the stun and the
    // one after death add nothing.
    EXPECT_EQ(log.Events().size(), 3u);
}

TEST(NavmeshAgentController, AHitCancelsTheWalkBeforeItsEventAndAfterTheStunTheOpponentWalksOnAndArrives) {
    MatchScene scene;
    scene.BuildArena();
    NavmeshAgentController* body = MakeBody(scene, Vector3(-6, 0, 0));
    std::vector<std::string> order;
    body->OnMovementCancelled.Add([&order] { order.push_back("cancelled"); });
    body->OnReachTarget.Add([&order] { order.push_back("reached"); });
    engine::CompositeDisposable bus;
    KelMessageBus::OnEvent<EventManager::OnCharacterTakeDamage>()
        .Subscribe([&order](const EventManager::OnCharacterTakeDamage&) { order.push_back("damage"); })
        .AddTo(bus);
    const Vector3 goal(6, 0, 0);
    body->Move(goal);
    ASSERT_TRUE(body->Movement());
    scene.Step(30);
    // Taken before the hit, because the arrival is measured against the agent's own destination
    // rather than the requested goal.
    const Vector3 reported = body->Agent()->Destination();
    body->TakeDamage(1);
    EXPECT_EQ(order, (std::vector<std::string>{"cancelled", "damage"}));
    const Vector3 stoppedAt = body->GetTransform()->Position();
    scene.Step(60);
    EXPECT_LT(FlatDistance(body->GetTransform()->Position(), stoppedAt), 0.05f) << "stands still while stunned";
    // The third entry comes without another Move call: the interrupted walk is taken up again once
    // the stun is over.
    ASSERT_TRUE(scene.StepUntil([&] { return order.size() == 3; }, 600)) << "never arrived";
    EXPECT_EQ(order.back(), "reached");
    EXPECT_LT(FlatDistance(body->GetTransform()->Position(), reported), 0.25f);

    // Standing still, then hit: after the stun it "arrives" where it stands, on the next frame.
    body->TakeDamage(1);
    scene.Step(kStunFrames);
    EXPECT_EQ(order.back(), "reached");
    // The three earlier entries plus two. No "cancelled" is added this time, since no walk was
    // under way when the hit came.
    EXPECT_EQ(order.size(), 5u) << "damage, then reached";
    // Ends the bus subscription while the list its callback writes to still exists.
    bus.Dispose();
}

TEST(NavmeshAgentController, MovesBeforeActivationAreDroppedRepeatsKeepTheWalkAndTeleportReportsArrival) {
    MatchScene scene;
    scene.BuildArena();
    // Built without MakeBody, which would activate the body; this test needs it inactive first.
    NavmeshAgentController* body = scene.MakeEnemy(
        "Opponent", Vector3(-6, 0, 0), [](engine::GameObject* go) { go->GetComponent<Enemy>()->SetEnabled(false); });
    body->Deactivate();
    int reached = 0;
    int cancelled = 0;
    body->OnReachTarget.Add([&reached] { ++reached; });
    body->OnMovementCancelled.Add([&cancelled] { ++cancelled; });
    body->Move(Vector3(6, 0, 0));
    EXPECT_FALSE(body->Movement());
    scene.Step(120);
    EXPECT_EQ(reached, 0);
    EXPECT_LT(FlatDistance(body->GetTransform()->Position(), Vector3(-6, 0, 0)), 0.01f);

    body->Activate();
    // The move has to be given again, as the one made while inactive was dropped and not stored
    // for later.
    body->Move(Vector3(6, 0, 0));
    for (int i = 0; i < 60; ++i) {
        // Asking for the same goal in every frame must neither cancel the walk nor report an
        // arrival early.
        body->Move(Vector3(6, 0, 0));
        scene.Step(1);
    }
    EXPECT_TRUE(body->Movement());
    EXPECT_EQ(cancelled, 0);
    ASSERT_TRUE(scene.StepUntil([&] { return reached == 1; }, 600));

    body->Teleport(Vector3(0, 0, 6));
    EXPECT_EQ(reached, 2) << "even with no movement under way";
    EXPECT_LT(FlatDistance(body->GetTransform()->Position(), Vector3(0, 0, 6)), 0.01f);
}

TEST(NavmeshAgentController, AnOpponentWithoutAnAgentIsReportedAndItsCallsDoNothing) {
    MatchScene scene;
    scene.BuildArena();
    // Must exist before the component is added, because the error is expected right then, before a
    // frame has run.
    engine::LogCapture capture;
    engine::GameObject* go = scene.ctx.Make("Broken");
    auto* body = go->AddComponent<NavmeshAgentController>();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 "NavmeshAgentController on \"Broken\": the opponent has no NavMeshAgent"));
    EventLog log;
    body->Activate();
    body->Move(Vector3(1, 0, 1));
    body->TakeDamage(1);
    body->Pause();
    body->Resume();
    body->Deactivate();
    scene.Step(5);
    EXPECT_FALSE(body->Active());
    EXPECT_TRUE(log.Events().empty());
}

}  // namespace
