/*
 * Checks the arena scene in two ways: that its objects carry the components the match needs, and
 * that one scripted finger can play a full opening. The second test follows a single chain of tap,
 * pull, pickup, aim and release, where every stage depends on the state left by the one before.
 * Input changes take effect only as frames are stepped, so the steps between finger actions are
 * part of the gesture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/effects/LineRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/BodyController.h"
#include "game/match/Enemy.h"
#include "game/match/EnemyDeadState.h"
#include "game/match/EnemyIdleState.h"
#include "game/match/EnemyMovementState.h"
#include "game/match/EnemySearchState.h"
#include "game/match/EnemyThrowState.h"
#include "game/match/GameController.h"
#include "game/match/HealthManager.h"
#include "game/match/NavmeshAgentController.h"
#include "game/match/Player.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreManager.h"
#include "game/match/ScoreUI.h"
#include "tests/content/ContentTestSupport.h"

using content_test::Root;
using content_test::RootsNamed;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Feeds the game a finger, as the phone would.
class Finger {
public:
    // The input system is given the address of this object's own script, which is why copying is
    // deleted and why the destructor clears the source before the script goes away.
    Finger() { engine::Input::SetSource(&script); }
    ~Finger() { engine::Input::SetSource(nullptr); }
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;
    engine::ScriptedInputSource script;
};

template <class T>
bool Has(GameObject* go) {
    return go->GetComponent<T>() != nullptr;
}

// Also searches children and inactive objects, and reports presence alone: a component that is
// switched on counts too.
template <class T>
bool HasDisabled(GameObject* go) {
    T* c = go->GetComponentInChildren<T>(true);
    return c != nullptr;
}

}  // namespace

TEST(ArenaMatch, EveryCharacterBallAndManagerCarriesTheComponentsTheMatchLooksFor) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Scene scene = content_test::LoadScene(ctx, "Arena");
    GameObject* player = Root(scene, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(Has<PlayerInput>(player));
    EXPECT_TRUE(Has<Player>(player));
    EXPECT_TRUE(Has<BodyController>(player));
    EXPECT_TRUE(Has<BallThrower>(player));
    for (GameObject* opponent : RootsNamed(scene, "Opponent")) {
        SCOPED_TRACE(opponent->Name());
        EXPECT_TRUE(Has<Enemy>(opponent));
        EXPECT_TRUE(Has<NavmeshAgentController>(opponent));
        EXPECT_TRUE(Has<BallThrower>(opponent));
        EXPECT_TRUE(HasDisabled<EnemyIdleState>(opponent));
        EXPECT_TRUE(HasDisabled<EnemySearchState>(opponent));
        EXPECT_TRUE(HasDisabled<EnemyThrowState>(opponent));
        EXPECT_TRUE(HasDisabled<EnemyMovementState>(opponent));
        EXPECT_TRUE(HasDisabled<EnemyDeadState>(opponent));
    }
    for (GameObject* ball : RootsNamed(scene, "Ball"))
        EXPECT_TRUE(Has<BallController>(ball)) << ball->Name();
    ASSERT_NE(Root(scene, "GameController"), nullptr);
    EXPECT_TRUE(Has<GameController>(Root(scene, "GameController")));
    ASSERT_NE(Root(scene, "HealthManager"), nullptr);
    EXPECT_TRUE(Has<HealthManager>(Root(scene, "HealthManager")));
    GameObject* scoring = Root(scene, "ScoreManager");
    ASSERT_NE(scoring, nullptr);
    EXPECT_TRUE(Has<ScoreManager>(scoring));
    EXPECT_TRUE(Has<ScoreUI>(scoring));

    // The managers built a heart row and a score label for every character.
    const std::size_t characters = 1 + RootsNamed(scene, "Opponent").size();
    // The first child of each manager holds one display per character, so a player and four
    // opponents would need exactly 5 under each.
    EXPECT_EQ(Root(scene, "HealthManager")->GetTransform()->GetChild(0)->ChildCount(), static_cast<int>(characters));
    EXPECT_EQ(scoring->GetTransform()->GetChild(0)->ChildCount(), static_cast<int>(characters));
}

TEST(ArenaMatch, ATapStartsTheMatchAndThePlayerOutrunsTheOpponentsPicksUpTheBallAheadAndThrowsItOnRelease) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    Finger finger;
    engine::Scene scene = content_test::LoadScene(ctx, "Arena");
    GameObject* player = Root(scene, "Player");
    ASSERT_NE(player, nullptr);
    auto* body = player->GetComponent<BodyController>();
    auto* thrower = player->GetComponent<BallThrower>();
    auto* rigidbody = player->GetComponent<engine::Rigidbody>();
    auto* path = player->GetComponentInChildren<engine::LineRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(thrower, nullptr);
    ASSERT_NE(path, nullptr);
    ctx.Step(10);
    EXPECT_FALSE(body->Active());  // waiting on the start screen

    finger.script.Press(Vector2(360, 640));
    // Frames pass between press and release so that the game sees the finger down before it sees
    // it lifted.
    ctx.Step(2);
    finger.script.Release();
    ctx.Step(2);
    ASSERT_TRUE(body->Active());

    // Pull the finger back a tenth of the screen's height: full speed towards the opponents (+z).
    finger.script.Press(Vector2(360, 400));
    // The press needs a frame of its own at y = 400 to become the start of the pull; the move to
    // 272 is then a drag of 128, a tenth of a 1280-pixel height.
    ctx.Step(1);
    finger.script.MoveTo(Vector2(360, 272));
    // The peak is kept because the speed at the moment of pickup may be lower than the top speed
    // reached on the way.
    float fastest = 0.0f;
    // Stops at the pickup, or gives up after 90 frames so that a missed ball fails the assertion
    // instead of looping forever.
    for (int frame = 0; frame < 90 && !thrower->HaveBall(); ++frame) {
        ctx.Step(1);
        fastest = std::max(fastest, rigidbody->Velocity().z);
    }
    ASSERT_TRUE(thrower->HaveBall()) << "the ball in front of the player was not picked up";
    const float opponentSpeed = Root(scene, "Opponent (1)")->GetComponent<engine::NavMeshAgent>()->speed;
    EXPECT_GT(fastest, opponentSpeed);
    EXPECT_LT(fastest, 9.0f);
    ctx.Step(6);
    EXPECT_GE(path->PositionCount(), 2);  // the predicted flight shows while the ball is held

    // Back at the point of the press the pull is zero, so the player can come to rest before the
    // release.
    finger.script.MoveTo(Vector2(360, 400));
    ctx.Step(10);
    finger.script.Release();
    // The ball is taken before another frame runs, because once it is thrown the thrower no longer
    // holds it.
    BallController* ball = thrower->Ball();
    ASSERT_NE(ball, nullptr);
    // The throw may take some frames to let go of the ball, so the test waits for the flying
    // state, up to 60 frames.
    for (int frame = 0; frame < 60 && ball->State() != BallState::Fly; ++frame)
        ctx.Step(1);
    ASSERT_EQ(ball->State(), BallState::Fly);
    ctx.Step(2);
    const Vector3 v = ball->GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_GT(v.Magnitude(), 25.0f);
    // A z share above 0.9 keeps the flight within about 26 degrees of straight ahead: at speed 30,
    // z must exceed 27.
    EXPECT_GT(v.z, 0.9f * v.Magnitude());  // along the player's facing
    // A ball in flight must hang under no other object, or it would be carried along by that
    // object's movement.
    EXPECT_EQ(ball->GetTransform()->Parent(), nullptr);
    EXPECT_FALSE(thrower->HaveBall());
    ctx.Step(6);
    // The predicted path has to be emptied after the throw, or the old line would stay on the
    // court.
    EXPECT_EQ(path->PositionCount(), 0);
}
