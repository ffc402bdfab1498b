/*
 * Lets opponents run in an arena and checks what they decide, by watching their state, their ball
 * and their walking goal. Decisions fall on every 15th frame, starting with frame 0: without a
 * ball the opponent searches for one, and with a ball it picks a target, aims and throws. Touching
 * a ball that is free to take is what leads from the search to the throw. Some tests let the
 * opponent walk to its ball, others deliver the contact directly and skip the walk. Frames count
 * from 0, so after N steps a new scene stands at frame N - 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Time.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/match/EnemyDeadState.h"
#include "game/match/EnemyIdleState.h"
#include "game/match/EnemySearchState.h"
#include "game/match/EnemyThrowState.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector3;
using match_test::ContactWith;
using match_test::DeliverContact;
using match_test::EventLog;
using match_test::MatchScene;

namespace {

constexpr int kStunFrames = 80;

// Most tests here create no managers, so no level start would activate the body; it is activated
// by hand instead. A test that needs the waiting phase has to call MakeEnemy directly.
Enemy* MakeOpponent(MatchScene& scene, const std::string& name, Vector3 position) {
    NavmeshAgentController* body = scene.MakeEnemy(name, position);
    body->Activate();
    return body->GetComponent<Enemy>();
}

// Distance on the ground plane, so the height of a ball's centre does not count. Both vectors are
// passed by value, and clearing y leaves the caller's positions alone.
float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Vector3::Distance(a, b);
}

// Hands over a ball through the normal contact path, wherever the ball lies. The relative velocity
// is zero, so the contact cannot count as a hit.
void PickUp(Enemy* enemy, BallController* ball) {
    DeliverContact(enemy->GetGameObject(), ContactWith(ball->GetGameObject(), Vector3::Zero()));
}

TEST(Enemy, DecisionsComeEveryIntervalFramesFromFrameZeroAndNeverWithAnIntervalOfZero) {
    MatchScene scene;
    scene.BuildArena();
    Enemy* enemy = MakeOpponent(scene, "Opponent", Vector3(-5, 0, -5));
    Enemy* still = MakeOpponent(scene, "Still", Vector3(5, 0, -5));
    MatchScene::SetField(still, "interval", "0");
    BallController* ball = scene.MakeBall("Ball", Vector3(9, 0.25f, 9));  // out of reach of both searches
    EXPECT_EQ(enemy->CurrentState(), enemy->IdleState()) << "the machine starts in idle";
    scene.Step(1);
    EXPECT_EQ(enemy->CurrentState(), enemy->SearchState()) << "frame 0 decides";
    scene.Step(46);  // frames 1 to 46
    ASSERT_EQ(engine::Time::FrameCount(), 46);
    // The ball arrives one frame after the decision of frame 45, which leaves the longest possible
    // wait. If holding a ball changed the state by itself, the check at frame 59 would fail.
    PickUp(enemy, ball);
    ASSERT_TRUE(enemy->Thrower()->HaveBall());
    scene.Step(13);  // to frame 59
    EXPECT_EQ(enemy->CurrentState(), enemy->SearchState()) << "no decision between 45 and 60";
    scene.Step(1);
    EXPECT_EQ(enemy->CurrentState(), enemy->ThrowState()) << "frame 60 decides";
    EXPECT_EQ(still->CurrentState(), still->IdleState()) << "an interval of 0 never decides";
}

TEST(Enemy, ASearchWalksToTheNearestBallInReachPicksItUpAndTheNextDecisionThrowsAtTheNearestCharacter) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* player = scene.MakePlayer(Vector3(-6, 0, 6));
    Enemy* enemy = MakeOpponent(scene, "Opponent", Vector3(0, 0, 0));
    // The near ball is about 4.2 units from the opponent and the far one about 8.5, so choosing by
    // distance must give the near one.
    BallController* near = scene.MakeBall("Near", Vector3(3, 0.25f, -3));
    BallController* far = scene.MakeBall("Far", Vector3(-6, 0.25f, -6));
    BallController* outside = scene.MakeBall("Outside", Vector3(9, 0.25f, 9));  // nearer than nothing, but 12.7 away
    ASSERT_TRUE(scene.StepUntil([&] { return enemy->Thrower()->HaveBall(); }, 300)) << "never reached its ball";
    EXPECT_EQ(enemy->Thrower()->Ball(), near);
    EXPECT_EQ(far->Owner(), nullptr);
    EXPECT_EQ(outside->Owner(), nullptr);
    // Decisions are 15 frames apart, so 16 frames contain at least one after the pickup, whichever
    // frame the opponent reached the ball on.
    ASSERT_TRUE(scene.StepUntil([&] { return enemy->CurrentState() == enemy->ThrowState(); }, 16));
    auto* aim = static_cast<EnemyThrowState*>(enemy->CurrentState());
    ASSERT_NE(aim->Target(), nullptr);
    EXPECT_EQ(aim->Target()->GetGameObject(), player->GetGameObject());
    const Vector3 toPlayer = (player->GetTransform()->Position() - enemy->GetTransform()->Position()).Normalized();
    // A dot product of 0.999 allows an error of about 2.6 degrees. The flying ball below gets a
    // looser 0.99, about 8 degrees.
    EXPECT_GT(Vector3::Dot(enemy->GetTransform()->Forward(), toPlayer), 0.999f);
    ASSERT_TRUE(scene.StepUntil([&] { return near->State() == BallState::Fly; }, 30)) << "never released";
    EXPECT_GT(Vector3::Dot(near->Velocity().Normalized(), toPlayer), 0.99f);
}

TEST(Enemy, WithNoBallInReachItWaitsAndABallOfSomeoneElseIsWalkedToButNeverTaken) {
    MatchScene scene;
    scene.BuildArena();
    Enemy* waiting = MakeOpponent(scene, "Waiting", Vector3(-8, 0, -8));
    Enemy* hopeful = MakeOpponent(scene, "Hopeful", Vector3(8, 0, 8));
    engine::GameObject* owner = scene.ctx.Make("Owner");
    BallController* taken = scene.MakeBall("Taken", Vector3(4, 0.25f, 4), 10.0f);
    scene.Step(32);
    // The owner is a bare object with no part in the match. The throw with a zero vector releases
    // the ball without moving it, which gives a ball that is out of any hand but still belongs to
    // someone.
    ASSERT_TRUE(taken->Pickup(owner->GetTransform()));
    taken->Throw(Vector3::Zero());  // it lies free again where it is, still owned
    const Vector3 start = waiting->GetTransform()->Position();
    scene.Step(300);
    EXPECT_EQ(waiting->CurrentState(), waiting->SearchState());
    EXPECT_FALSE(waiting->Controller()->Movement());
    EXPECT_LT(FlatDistance(waiting->GetTransform()->Position(), start), 0.05f);

    // The ball is about 5.7 units from this opponent and 17 from the waiting one, so only this one
    // walks. Ownership does not keep it from choosing the ball; it only stops the pickup on
    // contact.
    EXPECT_LT(FlatDistance(hopeful->GetTransform()->Position(), taken->GetTransform()->Position()), 1.5f)
        << "it went to the ball";
    EXPECT_FALSE(hopeful->Thrower()->HaveBall());
    EXPECT_EQ(hopeful->Thrower()->Ball(), nullptr);
    EXPECT_EQ(taken->Owner(), owner->GetTransform());
}

TEST(Enemy, AskingForTheCurrentStateSearchesOnceAndTheThrowTargetCanBeAnotherOpponentOrNoOneAtAll) {
    MatchScene scene;
    scene.BuildArena();
    Enemy* enemy = MakeOpponent(scene, "Opponent", Vector3(0, 0, 0));
    Enemy* mate = MakeOpponent(scene, "Mate", Vector3(2, 0, 0));
    scene.MakePlayer(Vector3(-7, 0, 0));
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, -8));
    scene.Step(1);
    ASSERT_EQ(enemy->CurrentState(), enemy->SearchState());
    // Entering the search adds a handler to OnReachTarget. Were the state entered again at each
    // decision, handlers would pile up and a single arrival would be handled several times. The
    // count is compared with its earlier value, so other subscribers do not matter.
    const std::size_t handlers = enemy->Controller()->OnReachTarget.Count();
    enemy->Decide();
    enemy->Decide();
    EXPECT_EQ(enemy->Controller()->OnReachTarget.Count(), handlers) << "one reach handler, not one per decision";

    scene.Step(31);
    PickUp(enemy, ball);
    // Called directly, because the scene stands at frame 31 and the next regular decision would
    // come only at frame 45. The mate starts 2 units away and the player 7, so the target is the
    // mate even though it is an opponent too.
    enemy->Decide();
    auto* aim = static_cast<EnemyThrowState*>(enemy->CurrentState());
    ASSERT_EQ(aim, enemy->ThrowState());
    ASSERT_NE(aim->Target(), nullptr);
    EXPECT_EQ(aim->Target()->GetGameObject(), mate->GetGameObject()) << "the nearest character, whoever it is";
    EXPECT_FALSE(enemy->Controller()->Agent()->updateRotation) << "turned by hand while aiming";
}

TEST(Enemy, AThrowWithNoOtherCharacterAnywhereGivesUpWithoutThrowing) {
    MatchScene scene;
    scene.BuildArena();
    Enemy* enemy = MakeOpponent(scene, "Alone", Vector3(0, 0, 0));
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, -8));
    scene.Step(32);
    PickUp(enemy, ball);
    // From frame 31 to frame 61, which covers the decisions at 45 and 60. Even the second one
    // finds no target, and the opponent keeps both the throw state and its ball.
    scene.Step(30);
    EXPECT_EQ(enemy->CurrentState(), enemy->ThrowState());
    EXPECT_EQ(enemy->ThrowState()->Target(), nullptr);
    EXPECT_FALSE(enemy->Thrower()->Throwing());
    EXPECT_TRUE(enemy->Thrower()->HaveBall());
}

TEST(Enemy, BallContactsHurtFromTwentyUnitsPerSecondUnlessTheBallIsOwnOrNobodysAndSlowerOnesOnlyFlinch) {
    MatchScene scene;
    scene.BuildArena();
    Enemy* enemy = MakeOpponent(scene, "Opponent", Vector3(0, 0, 0));
    engine::GameObject* rival = scene.ctx.Make("Rival");
    BallController* own = scene.MakeBall("Own", Vector3(0, 0.25f, -8));
    BallController* theirs = scene.MakeBall("Theirs", Vector3(5, 0.25f, 8));
    BallController* loose = scene.MakeBall("Loose", Vector3(-5, 0.25f, 8));
    // An interval of 0 switches decisions off, so the opponent neither walks off nor throws while
    // the contacts are delivered by hand.
    MatchScene::SetField(enemy, "interval", "0");
    scene.Step(32);
    PickUp(enemy, own);
    ASSERT_TRUE(theirs->Pickup(rival->GetTransform()));
    auto* animator = enemy->Animator();
    struct Row {
        BallController* ball;
        float speed;
        int health;
        bool smallHit;
    };
    // Health carries over from row to row, so the one row that hurts comes last. The pair 19.9 and
    // 20.0 pins the limit and shows that it is inclusive: at 19.9 the health stays at 3 and the
    // flinch is triggered, at 20.0 it drops to 2 without a flinch.
    const Row rows[] = {
        {loose, 60.0f, 3, false}, {own, 60.0f, 3, false}, {theirs, 19.9f, 3, true}, {theirs, 20.0f, 2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ball->GetGameObject()->Name() + " at " + std::to_string(row.speed));
        // Cleared before each contact, so that a flinch from an earlier row cannot be taken for
        // one from this row.
        animator->ResetTrigger("SmallHit");
        DeliverContact(enemy->GetGameObject(), ContactWith(row.ball->GetGameObject(), Vector3(row.speed, 0, 0)));
        EXPECT_EQ(enemy->Controller()->CurrentHealth(), row.health);
        EXPECT_EQ(animator->GetBool("SmallHit"), row.smallHit);
    }
}

TEST(Enemy, AStunnedSearcherWalksOnToItsOldGoalAndAnOwnerFollowsItsBallAgainRightAfterTheStun) {
    MatchScene scene;
    scene.BuildArena();
    Enemy* searcher = MakeOpponent(scene, "Searcher", Vector3(-8, 0, -8));
    Enemy* follower = MakeOpponent(scene, "Follower", Vector3(8, 0, -8));
    BallController* goal = scene.MakeBall("Goal", Vector3(-8, 0.25f, 0));
    BallController* own = scene.MakeBall("Own", Vector3(8, 0.25f, -6));
    // The follower starts 2 units from its ball and the searcher 8 from its own, so the follower
    // can pick up and throw while the searcher is still on its way. Both situations are needed at
    // the moment of the hits.
    ASSERT_TRUE(scene.StepUntil([&] { return follower->Thrower()->HaveBall(); }, 200));
    ASSERT_TRUE(scene.StepUntil([&] { return own->State() == BallState::Fly; }, 60));
    scene.Step(2);
    ASSERT_FALSE(searcher->Thrower()->HaveBall());
    const Vector3 searcherGoal = searcher->Controller()->Agent()->Destination();
    EXPECT_LT(FlatDistance(searcherGoal, goal->GetTransform()->Position()), 0.3f);

    searcher->Controller()->TakeDamage(1);
    follower->Controller()->TakeDamage(1);
    // 70 frames after the hit the stun still holds; the 12 further frames below bring the total to
    // 82, when it is over.
    scene.Step(kStunFrames - 10);
    EXPECT_FALSE(searcher->Controller()->Active());
    scene.Step(12);
    ASSERT_TRUE(follower->Controller()->Active());
    EXPECT_LT(FlatDistance(follower->Controller()->Agent()->Destination(), own->GetTransform()->Position()), 0.5f)
        << "follows its own ball";
    // The walk must resume by itself and end at the ball chosen before the stun.
    ASSERT_TRUE(scene.StepUntil([&] { return searcher->Thrower()->HaveBall(); }, 300));
    EXPECT_EQ(searcher->Thrower()->Ball(), goal);
}

TEST(Enemy, ADeadOpponentDecidesNothingMoreAndNeverThrowsTheBallItHolds) {
    MatchScene scene;
    scene.BuildArena();
    scene.MakePlayer(Vector3(-5, 0, 0));
    Enemy* enemy = MakeOpponent(scene, "Opponent", Vector3(5, 0, 0));
    BallController* ball = scene.MakeBall("Ball", Vector3(9, 0.25f, 9));
    scene.Step(32);
    PickUp(enemy, ball);
    // Takes all 3 health at once, while the opponent holds a ball and has a player to aim at. The
    // 120 frames that follow contain eight decision times, each of which would lead a living
    // opponent to throw.
    enemy->Controller()->TakeDamage(3);
    ASSERT_TRUE(enemy->Controller()->Dead());
    scene.Step(120);
    EXPECT_EQ(enemy->CurrentState(), enemy->DeadState());
    EXPECT_FALSE(enemy->Thrower()->Throwing());
    EXPECT_TRUE(enemy->Thrower()->HaveBall());
    EXPECT_EQ(ball->State(), BallState::InHand);
}

TEST(Enemy, BeforeTheLevelStartsTheOpponentStandsAndOnceItStartsItWalksToABall) {
    MatchScene scene;
    scene.BuildArena();
    scene.MakePlayer(Vector3(-5, 0, -5));
    NavmeshAgentController* body = scene.MakeEnemy("Opponent", Vector3(5, 0, 5));
    Enemy* enemy = body->GetComponent<Enemy>();
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, 5));
    // Made after the characters, as the match controller gathers those it finds and then
    // deactivates them.
    scene.MakeManagers();
    const Vector3 start = body->GetTransform()->Position();
    scene.Step(60);
    EXPECT_FALSE(body->Active()) << "the match controller holds everyone until the level starts";
    EXPECT_EQ(enemy->CurrentState(), enemy->SearchState()) << "decisions already run";
    EXPECT_LT(FlatDistance(body->GetTransform()->Position(), start), 0.05f);

    KelMessageBus::Publish(VexLevelEvents::OnStart());
    EXPECT_TRUE(body->Active());
    // Going back to idle matters: a decision for the state already held does not enter it again,
    // so without this the search begun during the wait would not start afresh on the now active
    // body.
    EXPECT_EQ(enemy->CurrentState(), enemy->IdleState());
    ASSERT_TRUE(scene.StepUntil([&] { return enemy->Thrower()->HaveBall(); }, 300));
    EXPECT_EQ(enemy->Thrower()->Ball(), ball);
}

}  // namespace
