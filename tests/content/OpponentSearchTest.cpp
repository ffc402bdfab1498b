#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Transform.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/VexHostPrefKeys.h"
#include "game/level/VexLevelInfoEntity.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/BodyController.h"
#include "game/match/Enemy.h"
#include "game/match/NavmeshAgentController.h"
#include "tests/content/ContentTestSupport.h"

using content_test::Root;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Vector3::Distance(a, b);
}

void PlaceBall(GameObject* ball, Vector3 where) {
    ball->GetTransform()->SetPosition(where);
    if (auto* body = ball->GetComponent<engine::Rigidbody>()) {
        body->SetPosition(where);
        body->SetVelocity(Vector3::Zero());
    }
}

}  // namespace

// The nearest ball may belong to someone else: an opponent walks to it, cannot take it and looks again when it
// gets there. While that someone lives, it may fetch its ball and the look may find another. A ball whose owner
// lies dead can never be taken by anyone again, and an opponent that went for it stood beside it until the end
// of the match with a free ball a few steps farther on. Here on the fifth level, Opponent (3) has no ball yet;
// a ball of another character lies three units from it and a free one six units away, every other ball beyond
// its search radius.
TEST(OpponentSearch, ABallWhoseOwnerIsDeadIsPassedOverForAFreeOneWhileALivingOwnersBallIsStillGoneTo) {
    enum class Owner { DeadOpponentsBallOnTheFloor, DeadOpponentHoldingIt, LivingPlayer };
    const struct {
        Owner owner;
        const char* name;
    } rows[] = {{Owner::DeadOpponentsBallOnTheFloor, "a dead opponent's ball on the floor"},
                {Owner::DeadOpponentHoldingIt, "a ball in a dead opponent's hands"},
                {Owner::LivingPlayer, "the living player's ball"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::SceneContext ctx;
        content_test::GameAssets assets;
        engine::ScriptedInputSource finger;
        engine::Input::SetSource(&finger);
        // A level reached by playing: the first-run tutorial, which holds the opponents still, stays shut.
        engine::PreferenceStore::OpenInMemory();
        VexLevelInfoEntity record;
        record.SetCurrentLevelIndex(4);
        record.SetFakeLevelIndex(4);
        KelEnumExt::SetObject(VexHostPrefKeys::LevelInfo, record);
        engine::Scene scene = content_test::LoadScene(ctx, "Level4");
        GameObject* player = Root(scene, "Player");
        GameObject* owner = Root(scene, "Opponent (1)");
        GameObject* bystander = Root(scene, "Opponent (2)");
        GameObject* searcher = Root(scene, "Opponent (3)");
        ASSERT_TRUE(player && owner && bystander && searcher);
        auto* playerBody = player->GetComponent<BodyController>();
        ctx.Step(40);  // no ball can be picked up in the first half second after a load
        finger.Press(Vector2(360, 640));
        ctx.Step(2);
        finger.Release();
        for (int frame = 0; frame < 60 && !playerBody->Active(); ++frame)
            ctx.Step(1);
        ASSERT_TRUE(playerBody->Active()) << "the tap did not start the match";

        // The searcher stands at (4, 6.5). Balls (1) to (4) go to the far corner, out of its reach (radius 14).
        for (int i = 1; i <= 4; ++i)
            PlaceBall(Root(scene, "Ball (" + std::to_string(i) + ")"),
                      Vector3(-6.0f + 0.6f * static_cast<float>(i % 2), 0.25f, -10.5f + 0.6f * static_cast<float>(i)));
        GameObject* taken = Root(scene, "Ball (6)");
        GameObject* free = Root(scene, "Ball (5)");
        auto* takenBall = taken->GetComponent<BallController>();
        const Vector3 takenAt(5.5f, 0.25f, 9.0f);
        PlaceBall(free, Vector3(-1.5f, 0.25f, 9.0f));
        auto* ownerBody = owner->GetComponent<NavmeshAgentController>();
        auto* bystanderBody = bystander->GetComponent<NavmeshAgentController>();
        // The bystander would take the free ball itself: it lies dead out of the way.
        bystanderBody->Teleport(Vector3(-5, 0, 0));
        bystanderBody->TakeDamage(100);
        switch (row.owner) {
            case Owner::DeadOpponentsBallOnTheFloor:
                ASSERT_TRUE(takenBall->Pickup(owner->GetTransform()));
                takenBall->Throw(Vector3::Zero());  // it lies where it is, still the owner's
                PlaceBall(taken, takenAt);
                ownerBody->Teleport(Vector3(-5, 0, 2));
                ownerBody->TakeDamage(100);
                break;
            case Owner::DeadOpponentHoldingIt: {
                ownerBody->Teleport(takenAt + Vector3(0, -0.25f, 0.8f));
                PlaceBall(taken, takenAt);
                auto* hands = owner->GetComponent<BallThrower>();
                for (int frame = 0; frame < 30 && !hands->HaveBall(); ++frame)
                    ctx.Step(1);
                ASSERT_TRUE(hands->HaveBall()) << "the owner never picked the ball up";
                ownerBody->TakeDamage(100);
                break;
            }
            case Owner::LivingPlayer:
                ASSERT_TRUE(takenBall->Pickup(player->GetTransform()));
                takenBall->Throw(Vector3::Zero());
                PlaceBall(taken, takenAt);
                ownerBody->Teleport(Vector3(-5, 0, 2));
                ownerBody->TakeDamage(100);
                break;
        }
        ASSERT_TRUE(ownerBody->Dead());
        ASSERT_TRUE(bystanderBody->Dead());

        auto* searcherHands = searcher->GetComponent<BallThrower>();
        const Vector3 takenPosition = taken->GetTransform()->Position();
        if (row.owner == Owner::LivingPlayer) {
            // The design stands: the nearest ball is walked to, whoever owns it, and never taken.
            ctx.Step(600);
            EXPECT_LT(FlatDistance(searcher->GetTransform()->Position(), taken->GetTransform()->Position()), 1.5f);
            EXPECT_EQ(searcherHands->Ball(), nullptr);
            EXPECT_EQ(takenBall->Owner(), player->GetTransform());
        } else {
            bool armed = false;
            for (int frame = 0; frame < 600 && !armed; ++frame) {
                ctx.Step(1);
                armed = searcherHands->Ball() != nullptr;
            }
            EXPECT_TRUE(armed) << "Opponent (3) stands at " << searcher->GetTransform()->Position().x << ", "
                               << searcher->GetTransform()->Position().z << ", the ball it cannot take at "
                               << takenPosition.x << ", " << takenPosition.z;
            EXPECT_EQ(searcherHands->Ball(), free->GetComponent<BallController>());
            EXPECT_EQ(takenBall->Owner(), owner->GetTransform());
        }
        engine::Input::SetSource(nullptr);
    }
}
