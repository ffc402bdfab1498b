/*
 * Puts a ball in places it should not be and checks where LostBallReturn brings it back, in what
 * state, and who may pick it up afterwards. One ball, one owner and one keeper serve the whole
 * table, so each row starts from what the row before left behind. A second test gives the court no
 * height and expects an error and an untouched ball.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/LostBallReturn.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector3;
using match_test::kHalf;
using match_test::MatchScene;

namespace {

engine::Transform* MakeDummy(MatchScene& scene, const char* name, Vector3 position) {
    engine::GameObject* go = scene.ctx.Make(name);
    go->SetTag("Character");
    go->SetLayer(8);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<engine::CapsuleCollider>()->center = Vector3(0, 1, 0);
    return go->GetTransform();
}

// The size is JSON text, such as "[20, 4, 20]", and has to be set before the next step.
LostBallReturn* MakeCourt(MatchScene& scene, const char* name, const char* size) {
    auto* keeper = scene.ctx.Make(name)->AddComponent<LostBallReturn>();
    MatchScene::SetField(keeper, "size", size);
    return keeper;
}

}  // namespace

TEST(LostBallReturn, ABallOutsideTheCourtBelowItsFloorOrInAWallComesBackAtRestAndOnlyItsOwnerCanFetchIt) {
    MatchScene scene;
    // Both blocks come before BuildArena, which bakes the navigation mesh from what is in the
    // scene.
    scene.MakeWall("Block", Vector3(0, 1, 5), Vector3(2, 2, 1));
    scene.MakeWall("CornerBlock", Vector3(8.5f, 1, 8.5f), Vector3(3, 2, 3));
    scene.BuildArena();
    engine::Transform* owner = MakeDummy(scene, "Owner", Vector3(-8, 0, 8));
    engine::Transform* other = MakeDummy(scene, "Other", Vector3(8, 0, 8));
    const Vector3 start(-4, 0.25f, -4);
    BallController* ball = scene.MakeBall("Ball", start);
    auto* body = ball->GetComponent<engine::Rigidbody>();
    LostBallReturn* keeper = MakeCourt(scene, "Court", "[20, 4, 20]");
    scene.Step(32);  // past the half second in which nobody picks a ball up

    // The 0.25 is the radius MakeBall gives the ball.
    const float edge = kHalf - 0.25f - LostBallReturn::kEdgeClearance;  // a returned ball's centre, at most
    struct Row {
        const char* what;
        Vector3 at;
        std::optional<Vector3> throwAlong;  // none: held in the owner's hands; the throw speed is 30
        std::optional<Vector3> back;        // where it comes back; none: it is not brought back
    };
    // For the block on the court, the side at z = 5 + 0.5 = 5.5 is nearest to a ball at 5.1. It
    // comes back there plus its radius of 0.25 and the obstacle clearance, with x kept at 0.3.
    const Row rows[] = {
        {"flying on beyond the east wall", Vector3(13, 0.8f, 3), Vector3(0.8f, 0, 0), Vector3(edge, 0.25f, 3)},
        {"fallen through the floor", Vector3(2, -3, -4), Vector3(0, -0.3f, 0), Vector3(2, 0.25f, -4)},
        {"far out past a corner", Vector3(30, 1, -40), Vector3(0, 0, -1), Vector3(edge, 0.25f, -edge)},
        {"over the walls", Vector3(-3, 4.5f, 2), Vector3(0, 0.1f, 0), Vector3(-3, 0.25f, 2)},
        {"stuck inside a block on the court: out past its nearest side", Vector3(0.3f, 1, 5.1f), Vector3::Zero(),
         Vector3(0.3f, 0.25f, 5.5f + 0.25f + LostBallReturn::kObstacleClearance)},
        {"stuck inside a block in a corner, where no side is free: back where it lay at the start", Vector3(9, 1, 9),
         Vector3::Zero(), start},
        {"lying against a wall", Vector3(kHalf - 0.25f, 0.25f, 0), Vector3::Zero(), std::nullopt},
        {"sunk into a wall by a hard bounce, its centre still on the court", Vector3(kHalf - 0.1f, 0.6f, 2),
         Vector3(0.7f, 0, 0), std::nullopt},
        {"held in the hands beyond the wall", Vector3(12, 1, 0), std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // After a row that ends in a fetch the owner still holds the ball; after one without a
        // return it has to be picked up again.
        if (ball->State() != BallState::InHand)
            ASSERT_TRUE(ball->Pickup(owner));
        if (row.throwAlong)
            ball->Throw(*row.throwAlong);
        ball->GetTransform()->SetPosition(row.at);
        // The keeper counts over its whole life, so a row compares with the count at its own
        // start.
        const int before = keeper->ReturnCount();
        scene.Step(2);  // one physics step at least
        if (!row.back) {
            EXPECT_EQ(keeper->ReturnCount(), before);
            // Waits out the half second without pickups, or the next row could not start with the
            // ball in hand.
            scene.Step(32);
            continue;
        }
        EXPECT_EQ(keeper->ReturnCount(), before + 1);
        EXPECT_LT(Vector3::Distance(ball->GetTransform()->Position(), *row.back), 0.05f)
            << ball->GetTransform()->Position().ToString(3);
        EXPECT_LT(body->Velocity().Magnitude(), 0.2f) << "at rest";
        EXPECT_EQ(ball->State(), BallState::ReadyToPickup);
        EXPECT_EQ(ball->Owner(), owner);
        scene.Step(32);
        // The other character tries first; once the owner holds the ball, a refusal would prove
        // nothing about ownership.
        EXPECT_FALSE(ball->Pickup(other));
        EXPECT_TRUE(ball->Pickup(owner)) << "the owner fetches it again";
    }
}

TEST(LostBallReturn, ACourtWithoutRoomIsReportedAndLeavesEveryBallAlone) {
    MatchScene scene;
    scene.BuildArena();
    BallController* ball = scene.MakeBall("Ball", Vector3(30, 0.25f, 0));
    // There is no floor at x = 30, so without this the ball would fall.
    ball->GetComponent<engine::Rigidbody>()->useGravity = false;
    engine::LogCapture log;
    LostBallReturn* keeper = MakeCourt(scene, "Flat", "[20, 0, 20]");
    scene.Step(4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LostBallReturn on \"Flat\": the court's size"));
    EXPECT_EQ(keeper->ReturnCount(), 0);
    EXPECT_EQ(ball->GetTransform()->Position().x, 30.0f);
}
