#include <gtest/gtest.h>

#include <vector>

#include "app/AutoplayBot.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/BodyController.h"
#include "game/match/Enemy.h"
#include "tests/content/ContentTestSupport.h"

using content_test::Root;
using content_test::RootsNamed;
using engine::GameObject;
using engine::Vector3;

namespace {

void PlaceAt(GameObject* go, const Vector3& where, float yawDegrees = 0.0f) {
    go->GetTransform()->SetPositionAndRotation(where, engine::Quaternion::Euler(0.0f, yawDegrees, 0.0f));
    if (auto* body = go->GetComponent<engine::Rigidbody>()) {
        body->SetPosition(where);
        body->SetVelocity(Vector3::Zero());
    }
}

}  // namespace

// A character neither moves nor turns towards a wall close ahead. The bot, holding its ball right behind the
// block in the middle of the second level with both (standing) opponents beyond it, used to aim into the block
// until the match's cap; it has to get round it and throw.
TEST(AutoplayBot, HoldingItsBallBehindABlockWithTheTargetBeyondItGetsRoundAndThrows) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    app::AutoplayBot bot(1);
    engine::Input::SetSource(&bot);
    engine::Scene scene = content_test::LoadScene(ctx, "Level1");
    GameObject* player = Root(scene, "Player");
    ASSERT_NE(player, nullptr);
    auto* body = player->GetComponent<BodyController>();
    auto* thrower = player->GetComponent<BallThrower>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(thrower, nullptr);
    // The bot taps the start screen; the match is on once the player's body is.
    for (int frame = 0; frame < 300 && !body->Active(); ++frame)
        ctx.Step(1);
    ASSERT_TRUE(body->Active());

    // The block "Centre" spans x -1.5..1.5, z -0.4..0.4. The opponents stand still north of it.
    const std::vector<GameObject*> opponents = RootsNamed(scene, "Opponent");
    ASSERT_EQ(opponents.size(), 2u);
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        opponents[i]->GetComponent<Enemy>()->SetEnabled(false);
        PlaceAt(opponents[i], Vector3(0.6f * static_cast<float>(i), 0, 2.5f + 2.0f * static_cast<float>(i)));
    }
    // The bot fetches its ball from beside it, and is then put just south of the block, facing east: to aim
    // north it would have to turn into the block.
    GameObject* ball = Root(scene, "Ball (1)");
    ASSERT_NE(ball, nullptr);
    PlaceAt(player, Vector3(0, 0, -1.3f), 90.0f);
    PlaceAt(ball, Vector3(1.2f, 0.25f, -1.3f));
    for (int frame = 0; frame < 300 && !thrower->HaveBall(); ++frame)
        ctx.Step(1);
    ASSERT_TRUE(thrower->HaveBall());
    PlaceAt(player, Vector3(0, 0, -1.3f), 90.0f);
    ctx.Step(1);
    ASSERT_TRUE(body->WallAhead(Vector3(0, 0, 1))) << "the block no longer stands between the player and its target";

    bool thrown = false;
    for (int frame = 0; frame < 900 && !thrown; ++frame) {
        ctx.Step(1);
        thrown = thrower->Ball() != nullptr && thrower->Ball()->State() == BallState::Fly;
    }
    EXPECT_TRUE(thrown) << "the bot still holds its ball, at " << player->GetTransform()->Position().x << ", "
                        << player->GetTransform()->Position().z;
    engine::Input::SetSource(nullptr);
}
