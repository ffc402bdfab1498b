#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector2;
using engine::Vector3;
using match_test::ContactWith;
using match_test::DeliverContact;
using match_test::EventLog;
using match_test::MatchScene;

namespace {

constexpr Vector2 kAnchor(900, 500);

TEST(PlayerInput, TheFingerSteersTowardsItsAnchorWithFullDeflectionAtATenthOfTheLongerScreenSide) {
    struct Row {
        Vector2 offset;  // finger minus anchor, pixels, on a 1920 x 1080 screen
        Vector2 expected;
    };
    const Row rows[] = {
        {Vector2(-96, 0), Vector2(0.5f, 0)},
        {Vector2(-300, 0), Vector2(1, 0)},
        {Vector2(0, 96), Vector2(0, -0.5f)},
        {Vector2(192, 0), Vector2(-1, 0)},
        {Vector2(-300, -300), Vector2(std::sqrt(0.5f), std::sqrt(0.5f))},
        {Vector2(0, 0), Vector2(0, 0)},
    };
    MatchScene scene;
    scene.BuildArena();
    scene.MakePlayer(Vector3::Zero());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset.ToString());
        scene.Press(kAnchor);
        scene.Step(1);
        scene.Drag(kAnchor + row.offset);
        scene.Step(1);
        const Vector2 d = PlayerInput::Direction();
        EXPECT_NEAR(d.x, row.expected.x, 1e-5f);
        EXPECT_NEAR(d.y, row.expected.y, 1e-5f);
        EXPECT_TRUE(PlayerInput::Position() == kAnchor + row.offset);
        scene.Release();
        scene.Step(1);
        EXPECT_TRUE(PlayerInput::Direction() == Vector2::Zero()) << "lifting the finger stops the steering";
        EXPECT_TRUE(PlayerInput::Up());
        scene.Step(1);
        EXPECT_FALSE(PlayerInput::Up()) << "only in the frame the finger came up";
    }
}

TEST(PlayerInput, AStillTouchSteersNowhereAndLiftingItThrowsTheHeldBallAlongTheFacing) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = scene.MakePlayer(Vector3(0, 0, -5));
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, -3));
    auto* input = body->GetComponent<PlayerInput>();
    int releases = 0;
    input->OnRelease.Add([&releases] { ++releases; });
    scene.Step(32);
    DeliverContact(body->GetGameObject(), ContactWith(ball->GetGameObject(), Vector3::Zero()));
    ASSERT_TRUE(body->GetComponent<BallThrower>()->HaveBall());

    scene.Press(kAnchor);
    scene.Step(3);
    EXPECT_TRUE(PlayerInput::Direction() == Vector2::Zero());
    EXPECT_EQ(releases, 0);
    scene.Release();
    scene.Step(1);
    EXPECT_EQ(releases, 1);
    ASSERT_TRUE(scene.StepUntil([&] { return ball->State() == BallState::Fly; }, 30));
    EXPECT_TRUE(ball->Velocity().Normalized() == body->GetTransform()->Forward());
}

TEST(PlayerInput, ACancelledTouchStopsTheCharacterWithoutThrowingAndASecondFingerIsIgnored) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = scene.MakePlayer(Vector3(0, 0, -5));
    auto* input = body->GetComponent<PlayerInput>();
    int releases = 0;
    input->OnRelease.Add([&releases] { ++releases; });
    scene.Step(5);

    scene.Press(kAnchor);
    scene.Step(1);
    scene.Drag(kAnchor + Vector2(-192, 0));
    scene.Step(1);
    scene.Script().PressFinger(7, Vector2(100, 100));
    scene.Step(1);
    scene.Script().PressFinger(7, Vector2(1800, 900));
    scene.Step(1);
    EXPECT_TRUE(PlayerInput::Direction() == Vector2(1, 0)) << "the second finger changes nothing";
    scene.Script().ReleaseFinger(7);
    scene.Step(1);
    EXPECT_TRUE(PlayerInput::Direction() == Vector2(1, 0));
    EXPECT_EQ(releases, 0);
    scene.Step(20);
    EXPECT_GT(body->GetComponent<engine::Rigidbody>()->Velocity().x, 5.0f) << "the character runs";

    scene.Script().Cancel();
    scene.Step(1);
    EXPECT_TRUE(PlayerInput::Direction() == Vector2::Zero());
    EXPECT_FALSE(PlayerInput::Up());
    EXPECT_EQ(releases, 0) << "a cancelled touch throws nothing";
    scene.Step(300);
    EXPECT_LT(body->GetComponent<engine::Rigidbody>()->Velocity().Magnitude(), 0.1f) << "and comes to rest";
}

TEST(Player, OnlyAnOwnedBallHurtsFastEnoughAHitThrowsTheHeldBallAndTheOwnBallNeverHurts) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = scene.MakePlayer(Vector3(0, 0, -5));
    engine::GameObject* rival = scene.MakeEnemy("Rival", Vector3(5, 0, 5))->GetGameObject();
    BallController* own = scene.MakeBall("Own", Vector3(0, 0.25f, -3));
    BallController* theirs = scene.MakeBall("Theirs", Vector3(5, 0.25f, 7));
    BallController* loose = scene.MakeBall("Loose", Vector3(-5, 0.25f, 7));
    auto* animator = body->GetComponent<engine::Animator>();
    auto* thrower = body->GetComponent<BallThrower>();
    scene.Step(32);
    DeliverContact(body->GetGameObject(), ContactWith(own->GetGameObject(), Vector3::Zero()));
    ASSERT_TRUE(thrower->HaveBall());
    animator->ResetTrigger("SmallHit");
    ASSERT_TRUE(theirs->Pickup(rival->GetTransform()));

    EventLog log;
    struct Row {
        BallController* ball;
        float speed;
        int health;
        bool smallHit;
        bool throws;
    };
    const Row rows[] = {
        {loose, 50.0f, 3, false, false},  // nobody ever picked it up
        {own, 50.0f, 3, false, false},    // the player's own ball
        {theirs, 19.9f, 3, true, false},  // owned, but slow: a flinch
        {theirs, 20.0f, 2, false, true},  // owned and fast enough: a heart, and the held ball goes
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ball->GetGameObject()->Name() + " at " + std::to_string(row.speed));
        DeliverContact(body->GetGameObject(), ContactWith(row.ball->GetGameObject(), Vector3(0, 0, row.speed)));
        EXPECT_EQ(body->CurrentHealth(), row.health);
        EXPECT_EQ(animator->GetBool("SmallHit"), row.smallHit);
        EXPECT_EQ(thrower->Throwing(), row.throws);
        animator->ResetTrigger("SmallHit");
    }
    EXPECT_EQ(log.Count("OnCharacterTakeDamage"), 1);
}

}  // namespace
