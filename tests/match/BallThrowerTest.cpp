/*
 * Tests a character that picks up, carries, aims and throws a ball. A pickup is usually triggered
 * with DeliverContact after 32 frames, since balls refuse earlier ones; ThrowBall then only starts
 * the animation, and the ball leaves at its release, which the tests await with StepUntil. The
 * path tests read the predicted trajectory, both directly and through the line renderer. The later
 * tests cover ownership, hands that reach into walls, and a ball that lies at the thrower's feet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/effects/LineRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavigationStatic.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Time.h"
#include "tests/match/MatchTestSupport.h"

using engine::Quaternion;
using engine::Vector3;
using match_test::ContactWith;
using match_test::DeliverContact;
using match_test::MatchScene;

namespace {

// A character with only what a thrower needs: a capsule 1.8 high, the rig, its animator and the thrower.
BallThrower* MakeThrower(MatchScene& scene, Vector3 position, bool withLine) {
    // The object stays inactive until its parts are complete, so the thrower does not come to life
    // on a half-built character.
    engine::GameObject* go = scene.MakeInactive("Thrower");
    go->SetTag("Character");
    go->SetLayer(8);
    go->GetTransform()->SetPosition(position);
    engine::GameObject* rig = scene.ctx.Make("Rig", go);
    // The hands are mirrored at x -0.3 and 0.3, so the point midway between them lies on the
    // body's axis at height 1.2.
    scene.ctx.Make("HandL", scene.ctx.Make("ArmL", rig))->GetTransform()->SetLocalPosition(Vector3(-0.3f, 1.2f, 0));
    scene.ctx.Make("HandR", scene.ctx.Make("ArmR", rig))->GetTransform()->SetLocalPosition(Vector3(0.3f, 1.2f, 0));
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->height = 1.8f;
    capsule->radius = 0.4f;
    // Half the height of 1.8, so the capsule stands on the object's position. It is also the
    // height of 0.9 at which the path starts.
    capsule->center = Vector3(0, 0.9f, 0);
    go->AddComponent<engine::Animator>()->SetController(MatchScene::CharacterController());
    if (withLine)
        go->AddComponent<engine::LineRenderer>();
    auto* thrower = go->AddComponent<BallThrower>();
    MatchScene::Activate(go);
    return thrower;
}

// Sums the distances between neighbouring points; a path of no points or one point has length 0.
float PathLength(std::span<const Vector3> path) {
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        total += Vector3::Distance(path[i - 1], path[i]);
    return total;
}

TEST(BallThrower, ThePathRunsFromTheChestAlongTheFacingAndReflectsAtWallsFor25UnitsInAll) {
    struct Case {
        const char* what;
        Vector3 position;
        float yaw;
        bool walls;
        int minPoints;
        Vector3 second;  // the expected second point
    };
    // With walls at 10, the straight case has 15 of its 25 units left after the first hit. At 30
    // degrees the first hit is at x = 10 x tan 30, about 5.77, after 11.55 units; the remaining
    // 13.45 then reach the east wall too, so the point counts are lower bounds.
    const Case cases[] = {
        {"open floor", Vector3(0, 0, 0), 0, false, 2, Vector3(0, 0.9f, 25)},
        {"a wall 10 ahead", Vector3(0, 0, 0), 0, true, 3, Vector3(0, 0.9f, 10)},
        {"at a slant", Vector3(0, 0, 0), 30, true, 3, Vector3(10 * std::tan(engine::Mathf::Deg2Rad * 30), 0.9f, 10)},
        {"along a wall's face", Vector3(0, 0, 5), 90, true, 3, Vector3(10, 0.9f, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchScene scene;
        if (c.walls) {
            scene.BuildArena();
        } else {
            // The box is 1 high and centred at -0.5, so its top lies at height 0, and no wall cuts
            // the path short.
            engine::GameObject* floor = scene.ctx.Make("Floor");
            floor->GetTransform()->SetPosition(Vector3(0, -0.5f, 0));
            floor->AddComponent<engine::BoxCollider>()->size = Vector3(100, 1, 100);
        }
        BallThrower* thrower = MakeThrower(scene, c.position, false);
        thrower->GetTransform()->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        // The two iterators come from separate calls, so both calls must return a view of the same
        // storage. The copy keeps the points for the checks below.
        const std::vector<Vector3> path(thrower->BallTrajectory().begin(), thrower->BallTrajectory().end());
        ASSERT_GE(path.size(), static_cast<std::size_t>(c.minPoints));
        if (!c.walls) {
            EXPECT_EQ(path.size(), 2u);
        }
        EXPECT_TRUE(path[0] == c.position + Vector3(0, 0.9f, 0)) << path[0].ToString(3);
        EXPECT_LT(Vector3::Distance(path[1], c.second), 0.01f) << path[1].ToString(3);
        EXPECT_NEAR(PathLength(path), 25.0f, 0.01f);
        for (const Vector3& p : path) {
            // Walls stand at 10 on either side; the extra 0.001 allows for rounding at the hit
            // points.
            EXPECT_LE(std::fabs(p.x), c.walls ? 10.001f : 100.0f) << p.ToString(3);
            EXPECT_LE(std::fabs(p.z), c.walls ? 10.001f : 100.0f) << p.ToString(3);
            EXPECT_NEAR(p.y, 0.9f, 1e-3f) << "walls reflect in the horizontal plane";
        }
    }
}

TEST(BallThrower, ThePathIsShownOnlyWhileABallIsHeldAndIsRecomputedEveryFifthFrame) {
    MatchScene scene;
    scene.BuildArena();
    BallThrower* thrower = MakeThrower(scene, Vector3(0, 0, -5), true);
    auto* line = thrower->GetGameObject()->GetComponent<engine::LineRenderer>();
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, 5));
    scene.Step(32);
    // The renderer exists from the start but has no points until a ball is held.
    EXPECT_EQ(line->PositionCount(), 0);

    DeliverContact(thrower->GetGameObject(), ContactWith(ball->GetGameObject(), Vector3::Zero()));
    ASSERT_TRUE(thrower->HaveBall());
    // Brings the test onto a frame whose number divides by five, where the path has just been
    // computed in full. The step counts below rely on this alignment.
    ASSERT_TRUE(scene.StepUntil([&] { return engine::Time::FrameCount() % 5 == 0; }, 6));
    ASSERT_GE(line->PositionCount(), 2);
    const Vector3 far = line->GetPosition(1);
    EXPECT_NEAR(far.z, 10.0f, 0.01f) << "the north wall";

    // Between full computations only the first point follows the character.
    thrower->GetTransform()->SetPosition(Vector3(2, 0, -5));
    scene.Step(1);
    EXPECT_TRUE(line->GetPosition(0) == Vector3(2, 0.9f, -5));
    // The second point is still the one computed from x = 0, although the character now stands at
    // x = 2.
    EXPECT_TRUE(line->GetPosition(1) == far);
    // One frame and these four make five, so the frame number divides by five again and the whole
    // path moves to x = 2.
    scene.Step(4);
    EXPECT_NEAR(line->GetPosition(1).x, 2.0f, 0.01f);
}

TEST(BallThrower, APickedUpBallSitsOnTheHandAnchorOneUnitAheadOfTheHandsAndLeavesAlongTheFacingAtRelease) {
    MatchScene scene;
    scene.BuildArena();
    BallThrower* thrower = MakeThrower(scene, Vector3(0, 0, -5), false);  // no line renderer: still throws
    thrower->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, 5));
    scene.Step(32);
    EXPECT_FALSE(thrower->HaveBall());
    // Without a ball the call must leave no throw pending, or the later pickup would start in the
    // middle of one.
    thrower->ThrowBall();
    EXPECT_FALSE(thrower->Throwing()) << "nothing to throw";

    DeliverContact(thrower->GetGameObject(), ContactWith(ball->GetGameObject(), Vector3::Zero()));
    ASSERT_TRUE(thrower->HaveBall());
    EXPECT_EQ(thrower->Ball(), ball);
    EXPECT_EQ(ball->Owner(), thrower->GetTransform());
    auto* animator = thrower->GetGameObject()->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->GetBool("HaveBall"));
    scene.Step(1);
    // The hands are at (-0.3, 1.2, 0) and (0.3, 1.2, 0) of a character turned to +x.
    EXPECT_LT(Vector3::Distance(ball->GetTransform()->Position(), Vector3(1, 1.2f, -5)), 1e-3f)
        << ball->GetTransform()->Position().ToString(3);

    thrower->ThrowBall();
    EXPECT_TRUE(thrower->Throwing());
    EXPECT_TRUE(thrower->HaveBall()) << "the ball leaves only at the release";
    thrower->ThrowBall();  // while throwing: nothing more
    // The release comes from the animation, so the wait is capped at 30 frames rather than fixed
    // to an exact one.
    ASSERT_TRUE(scene.StepUntil([&] { return !thrower->HaveBall(); }, 30)) << "the throw animation never released";
    EXPECT_FALSE(thrower->Throwing());
    EXPECT_FALSE(animator->GetBool("HaveBall"));
    // The ball must be detached from the hand, or it would go on moving with the character in
    // flight.
    EXPECT_EQ(ball->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(ball->State(), BallState::Fly);
    EXPECT_TRUE(ball->Velocity().Normalized() == Vector3::Right()) << ball->Velocity().ToString(3);
}

TEST(BallThrower, AThrowerThatOwnsABallLeavesEveryOtherBallFreeWhereItLies) {
    MatchScene scene;
    scene.BuildArena();
    BallThrower* thrower = MakeThrower(scene, Vector3(0, 0, -5), false);
    BallController* own = scene.MakeBall("Own", Vector3(0, 0.25f, 5));
    BallController* other = scene.MakeBall("Other", Vector3(5, 0.25f, 5));
    scene.Step(32);
    DeliverContact(thrower->GetGameObject(), ContactWith(own->GetGameObject(), Vector3::Zero()));
    thrower->ThrowBall();
    ASSERT_TRUE(scene.StepUntil([&] { return !thrower->HaveBall(); }, 30));
    // Waits out the half second after the throw, so that the refusal below comes from ownership
    // and not from the delay.
    scene.Step(40);

    const Vector3 ownAt = own->GetTransform()->Position();
    DeliverContact(thrower->GetGameObject(), ContactWith(other->GetGameObject(), Vector3::Zero()));
    EXPECT_FALSE(thrower->HaveBall());
    // Ball() goes on naming the owned ball after it was thrown; HaveBall() tells whether it is in
    // the hand.
    EXPECT_EQ(thrower->Ball(), own);
    EXPECT_EQ(other->Owner(), nullptr);
    EXPECT_EQ(other->State(), BallState::ReadyToPickup);
    EXPECT_EQ(own->GetTransform()->Parent(), nullptr) << "the own ball stays where it is";
    EXPECT_LT(Vector3::Distance(own->GetTransform()->Position(), ownAt), 1.0f);

    DeliverContact(thrower->GetGameObject(), ContactWith(own->GetGameObject(), Vector3::Zero()));
    EXPECT_TRUE(thrower->HaveBall()) << "its own ball it takes back";
}

}  // namespace

TEST(BallThrower, AHandThatReachesIntoAWallHoldsAndLetsGoOfTheBallOnTheBodysSideOfIt) {
    struct Case {
        const char* what;
        Vector3 at;
        float yaw;
        float wallX;  // the face of the wall or block the hand reaches into, on +x
    };
    // One unit ahead, the hand would be at x = 10.5 in the first case, about 10.27 in the second
    // (9.5 + sin 50) and -4 in the third. The block in the third spans x from -4.5 to -4.2, so
    // there the hand is past its far side.
    const Case cases[] = {
        {"against the east wall, facing it", Vector3(9.5f, 0, 0), 90, 10},
        {"against the east wall, turned 40 degrees from it", Vector3(9.5f, 0, 3), 50, 10},
        {"a thin block half a unit ahead, the hand beyond it", Vector3(-5, 0, -6), 90, -4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchScene scene;
        // The block is built in each case, but only the third character stands in front of it.
        scene.MakeWall("Block", Vector3(-4.35f, 1, -6), Vector3(0.3f, 2, 3));
        scene.BuildArena();
        BallThrower* thrower = MakeThrower(scene, c.at, false);
        thrower->GetTransform()->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        BallController* ball = scene.MakeBall("Ball", c.at + Vector3(-1, 0.25f, 0));
        scene.Step(32);
        DeliverContact(thrower->GetGameObject(), ContactWith(ball->GetGameObject(), Vector3::Zero()));
        ASSERT_TRUE(thrower->HaveBall());
        scene.Step(2);
        const float heldX = ball->GetTransform()->Position().x;
        // The ball's centre must stay 0.25 short of the face: at most 9.75 at the east wall and
        // -4.75 at the block.
        EXPECT_LE(heldX, c.wallX - 0.25f) << "held inside the wall";
        EXPECT_GT(heldX, c.at.x) << "held ahead of the body all the same";
        thrower->ThrowBall();
        ASSERT_TRUE(scene.StepUntil([&] { return !thrower->HaveBall(); }, 30));
        EXPECT_LE(ball->GetTransform()->Position().x, c.wallX - 0.25f) << "let go inside or beyond the wall";
        // Letting go on the right side is not enough: the ball must still be there 20 frames later
        // and moving back, which shows that it met the wall.
        scene.Step(20);
        EXPECT_LT(ball->GetTransform()->Position().x, c.wallX) << "the ball went through";
        EXPECT_LT(ball->Velocity().x, 0.0f) << "bounced back off the wall";
    }
}

TEST(BallThrower, TheOwnBallLyingAgainstItsThrowerAfterARefusedPickupIsTakenOnceItMayBe) {
    MatchScene scene;
    scene.BuildArena();
    BallThrower* thrower = MakeThrower(scene, Vector3(0, 0, 0), false);
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, -5));
    scene.Step(32);
    DeliverContact(thrower->GetGameObject(), ContactWith(ball->GetGameObject(), Vector3::Zero()));
    ASSERT_TRUE(thrower->HaveBall());
    thrower->ThrowBall();
    ASSERT_TRUE(scene.StepUntil([&] { return !thrower->HaveBall(); }, 30));
    // Back at the thrower's feet at once, touching it from before it may be picked up again, and left there:
    // the contact begins while the pickup is refused, and no other begins.
    auto* body = ball->GetComponent<engine::Rigidbody>();
    // The ball has just been thrown, so its velocity is cleared; otherwise it would fly off from
    // the new place.
    body->SetVelocity(Vector3::Zero());
    // At 0.64 from the body's axis the ball counts as touching; at 0.8, further down, it does not.
    ball->GetTransform()->SetPosition(Vector3(0, 0.25f, 0.64f));
    scene.Step(10);
    EXPECT_FALSE(thrower->HaveBall()) << "within half a second of the throw";
    // No contact is delivered by hand here, so the thrower has to take the ball by itself once the
    // delay is over.
    ASSERT_TRUE(scene.StepUntil([&] { return thrower->HaveBall(); }, 40)) << "never taken while it lay there";
    EXPECT_EQ(ball->GetTransform()->Parent(), thrower->BallParent()->GetTransform());

    // A ball lying a little way off stays where it is.
    thrower->ThrowBall();
    ASSERT_TRUE(scene.StepUntil([&] { return !thrower->HaveBall(); }, 30));
    body->SetVelocity(Vector3::Zero());
    ball->GetTransform()->SetPosition(Vector3(0, 0.25f, 0.8f));
    // 60 frames are well past the delay, so only the distance can keep the ball from being taken.
    scene.Step(60);
    EXPECT_FALSE(thrower->HaveBall());
}
