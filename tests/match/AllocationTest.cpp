/*
 * Sets up a full match, lets it settle, then counts heap allocations over 300 frames of play and
 * expects none. The other checks prove that the frames did real work: one opponent moved, the
 * other kept searching and the player's path was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/effects/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/KelMessageBus.h"
#include "game/match/EnemyMovementState.h"
#include "game/match/EnemySearchState.h"
#include "tests/match/AllocationCounter.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector2;
using engine::Vector3;
using match_test::ContactWith;
using match_test::DeliverContact;
using match_test::EventLog;
using match_test::MatchScene;

namespace {

TEST(Allocations, ARunningMatchAllocatesNothingFromFrameToFrame) {
    MatchScene scene;
    scene.BuildArena();
    scene.MakeCamera();
    BodyController* player =
        scene.MakePlayer(Vector3(0, 0, -6), [](engine::GameObject* go) { go->AddComponent<engine::LineRenderer>(); });
    NavmeshAgentController* wanderer = scene.MakeEnemy("Wanderer", Vector3(-6, 0, 6));
    NavmeshAgentController* searcher = scene.MakeEnemy("Searcher", Vector3(8, 0, 8));
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, -8));
    scene.MakeManagers();
    scene.Step(1);
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    // Together with the step before OnStart this makes 32 frames, enough to pass the opening half
    // second in which balls refuse pickup.
    scene.Step(31);
    DeliverContact(player->GetGameObject(), ContactWith(ball->GetGameObject(), Vector3::Zero()));
    ASSERT_TRUE(player->GetComponent<BallThrower>()->HaveBall());
    MatchScene::SetField(wanderer->GetComponent<Enemy>(), "interval", "0");
    wanderer->GetComponent<EnemyMovementState>()->SetEnabled(true);
    // The hearts and labels keep following their characters; only drawing them (not this code's work) is left out.
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>())
        canvas->SetEnabled(false);

    // The player runs in circles holding its ball (its path is redrawn every fifth frame), one opponent wanders,
    // the other searches in vain, decisions come and go, hearts and labels follow.
    const Vector2 anchor(960, 540);
    scene.Press(anchor);
    // The drag point turns 0.05 radians per frame on a circle of radius 150, so a full turn takes
    // about 126 frames.
    auto circle = [&](int frame) {
        const float a = static_cast<float>(frame) * 0.05f;
        scene.Drag(anchor + Vector2(std::cos(a), std::sin(a)) * 150.0f);
    };
    // Warm-up: allocations made once, on first use, fall in these 60 frames and stay out of the
    // count.
    for (int frame = 0; frame < 60; ++frame) {
        circle(frame);
        scene.Step(1);
    }
    // The log is created before the counter is read, so its own subscriptions are not counted.
    EventLog log;
    const Vector3 wandererStart = wanderer->GetTransform()->Position();
    const std::size_t before = match_test::AllocationCount();
    // Counting on from 60 keeps the drag point moving smoothly from the warm-up, with no jump in
    // the input.
    for (int frame = 60; frame < 360; ++frame) {
        circle(frame);
        scene.Step(1);
    }
    const std::size_t allocations = match_test::AllocationCount() - before;
    // An event during the run would make the count meaningless, so this stops the test before the
    // count is judged.
    ASSERT_TRUE(log.Events().empty()) << "something happened; the frames were not all alike";
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(Vector3::Distance(wanderer->GetTransform()->Position(), wandererStart), 1.0f) << "it wandered";
    EXPECT_EQ(searcher->GetComponent<Enemy>()->CurrentState(),
              static_cast<EnemyState*>(searcher->GetComponent<Enemy>()->SearchState()));
    EXPECT_GT(player->GetComponent<engine::LineRenderer>()->PositionCount(), 1);
}

}  // namespace
