/*
 * Plays whole matches with the managers present and checks who is activated, which outcome is
 * announced and in what order the managers hear of a death. A match starts when OnStart is
 * published after the controller's start hook has run; from then on deaths drive everything. The
 * controller turns the player's death into OnFail and the death of the last opponent it knows into
 * OnSuccess, and only the first of these counts. Events are delivered while they are being
 * published, so results can be checked right after TakeDamage, without a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/KelMessageBus.h"
#include "game/match/EnemyIdleState.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector3;
using match_test::EventLog;
using match_test::MatchScene;

namespace {

// Keeps the outcomes in the order they were published, repeats included, so a second announcement
// shows up as an extra entry instead of being hidden.
std::vector<std::string> Outcomes(const EventLog& log) {
    std::vector<std::string> out;
    for (const std::string& type : log.Types()) {
        if (type == "OnFail" || type == "OnSuccess")
            out.push_back(type);
    }
    return out;
}

// A running match, built in an order that matters. The managers come after the characters they
// have to find, and one step lets the controller's start hook deactivate everyone before OnStart
// activates them. Published before that step, OnStart would be undone.
struct Level {
    Level(MatchScene& scene, int opponents) {
        scene.BuildArena();
        player = scene.MakePlayer(Vector3(0, 0, -6));
        // Opponents stand at x = -4 and x = 4. A third would land at 12, beyond the east wall at
        // 10, so more than two need other positions.
        for (int i = 0; i < opponents; ++i)
            enemies.push_back(scene.MakeEnemy("Opponent" + std::to_string(i), Vector3(-4.0f + 8.0f * i, 0, 5)));
        scene.MakeManagers();
        scene.Step(1);
        KelMessageBus::Publish(VexLevelEvents::OnStart());
    }
    BodyController* player;
    std::vector<NavmeshAgentController*> enemies;
};

TEST(GameController, AMatchHasOneOutcomeTheFirstOneAndLaterDeathsAreCountedButAnnounceNothing) {
    struct Case {
        const char* what;
        std::vector<int> deaths;  // -1 is the player, others index the opponents
        std::vector<std::string> outcomes;
        int counted;
    };
    // In the case {0, 1, -1} the first death counts 1 of 2 and announces nothing, the second makes
    // it 2 of 2 and gives OnSuccess, and the player's death then adds no OnFail. The last case
    // shows the count still rising after the match is lost.
    const Case cases[] = {
        {"the player dies while opponents live", {-1}, {"OnFail"}, 0},
        {"every opponent dies", {0, 1}, {"OnSuccess"}, 2},
        {"one opponent of two dies", {1}, {}, 1},
        {"the player dies after every opponent", {0, 1, -1}, {"OnSuccess"}, 2},
        {"opponents die after the player", {-1, 0, 1}, {"OnFail"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchScene scene;
        Level level(scene, 2);
        EventLog log;
        for (int who : c.deaths) {
            // The two branches have different pointer types, so each is cast to the shared
            // interface to give the conditional one type.
            IController* body = who < 0 ? static_cast<IController*>(level.player)
                                        : static_cast<IController*>(level.enemies[static_cast<std::size_t>(who)]);
            body->TakeDamage(3);
            scene.Step(1);
        }
        EXPECT_EQ(Outcomes(log), c.outcomes);
        EXPECT_EQ(scene.gameController->DeathEnemyCount(), c.counted);
    }
}

TEST(GameController, ALevelWithoutOpponentsIsLostWhenThePlayerDiesAndNeverWon) {
    MatchScene scene;
    Level level(scene, 0);
    EventLog log;
    // Zero dead of zero opponents would satisfy a plain comparison of the two counts. Two seconds
    // of play show that this does not pass for a win.
    scene.Step(120);
    EXPECT_TRUE(Outcomes(log).empty());
    level.player->TakeDamage(3);
    EXPECT_EQ(Outcomes(log), std::vector<std::string>{"OnFail"});
}

TEST(GameController, EveryoneWaitsForTheStartAndAnEarlyStartIsUndoneByTheControllersStart) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* player = scene.MakePlayer(Vector3(0, 0, -6));
    NavmeshAgentController* opponent = scene.MakeEnemy("Opponent", Vector3(0, 0, 5));
    scene.MakeManagers();
    KelMessageBus::Publish(VexLevelEvents::OnStart());  // before the controller's start hook
    scene.Step(1);
    EXPECT_FALSE(player->Active());
    EXPECT_FALSE(opponent->Active());
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    EXPECT_TRUE(player->Active());
    EXPECT_TRUE(opponent->Active());
    Enemy* enemy = opponent->GetComponent<Enemy>();
    EXPECT_EQ(enemy->CurrentState(), static_cast<EnemyState*>(enemy->IdleState()));
}

TEST(GameController, AnOpponentThatWasInactiveWhenTheLevelWasSetUpIsNeitherActivatedNorNeededToWin) {
    MatchScene scene;
    scene.BuildArena();
    scene.MakePlayer(Vector3(0, 0, -6));
    NavmeshAgentController* present = scene.MakeEnemy("Present", Vector3(-4, 0, 5));
    NavmeshAgentController* late = scene.MakeEnemy("Late", Vector3(4, 0, 5));
    // Switches off the whole game object while the managers are created, so the controller does
    // not find it. The later Deactivate affects only the body, so that Active() would reveal a
    // controller that activated it after all.
    late->GetGameObject()->SetActive(false);
    scene.MakeManagers();
    late->GetGameObject()->SetActive(true);
    late->Deactivate();
    scene.Step(1);
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    EXPECT_FALSE(late->Active());
    ASSERT_EQ(scene.gameController->Enemies().size(), 1u);
    EventLog log;
    // Activated by hand, as the level start passed it over. Its death must leave the count at 0,
    // so that the other opponent alone decides the match.
    late->Activate();
    late->TakeDamage(3);
    EXPECT_TRUE(Outcomes(log).empty()) << "a stranger's death does not count";
    present->TakeDamage(3);
    EXPECT_EQ(Outcomes(log), std::vector<std::string>{"OnSuccess"});
    EXPECT_EQ(scene.gameController->DeathEnemyCount(), 1);
}

TEST(GameController, TheOutcomesSubscribersRunBeforeTheHeartsAndScoresHearOfTheSameDeath) {
    MatchScene scene;
    Level level(scene, 1);
    scene.Step(1);
    EventLog log;
    engine::Transform* last = level.enemies[0]->GetTransform();
    bool rowShownAtOutcome = false;
    bool labelShownAtOutcome = false;
    engine::CompositeDisposable listener;
    // Stands in for the level end listener: it answers the outcome with OnEnd.
    KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>()
        .Subscribe([&](const VexLevelEvents::OnSuccess& e) {
            EXPECT_FALSE(e.EffectsPlayerPosition().has_value());
            EXPECT_FALSE(e.ShowViewDelaySeconds().has_value());
            rowShownAtOutcome = scene.healthManager->HealthBarDictionary().Find(last)->Get()->ActiveSelf();
            labelShownAtOutcome = scene.scoreUI->TextDictionary().Find(last)->Get()->GetGameObject()->ActiveSelf();
            KelMessageBus::Publish(VexLevelEvents::OnEnd());
        })
        .AddTo(listener);
    level.enemies[0]->TakeDamage(3);
    // The death is published first but logged last. The controller handles it before the log does
    // and publishes OnSuccess from inside its handler; the listener answers with OnEnd in the same
    // way, and only when both have returned does the death reach the remaining subscribers.
    EXPECT_EQ(log.Types(), (std::vector<std::string>{"OnSuccess", "OnEnd", "OnCharacterDeath"}));
    // At the outcome the health row and the score label are still visible, because their managers
    // have not yet heard of the death; the two checks after these show them hidden once TakeDamage
    // has returned.
    EXPECT_TRUE(rowShownAtOutcome);
    EXPECT_TRUE(labelShownAtOutcome);
    EXPECT_FALSE(scene.healthManager->HealthBarDictionary().Find(last)->Get()->ActiveSelf());
    EXPECT_FALSE(scene.scoreUI->TextDictionary().Find(last)->Get()->GetGameObject()->ActiveSelf());
    // The handler captures local variables by reference, so the subscription has to end before
    // they go out of scope.
    listener.Dispose();
}

TEST(GameController, TearingTheLevelDownEndsEveryManagersSubscriptions) {
    MatchScene scene;
    Level level(scene, 1);
    scene.Step(1);
    engine::Destroy(scene.gameController->GetGameObject());
    engine::Destroy(scene.healthManager->GetGameObject());
    engine::Destroy(scene.scoreManager->GetGameObject());
    scene.Step(1);
    EventLog log;
    // This is the last opponent, so a controller still subscribed would announce OnSuccess. The
    // one subscriber counted below is the log itself.
    level.enemies[0]->TakeDamage(3);
    EXPECT_EQ(log.Types(), std::vector<std::string>{"OnCharacterDeath"});
    EXPECT_EQ(engine::MessageBroker::Default().SubscriberCount<EventManager::OnCharacterDeath>(), 1u);
}

TEST(GameController, TheManagersOfALoadedLevelFindEveryCharacterWhateverTheOrderOfItsObjects) {
    MatchScene scene;
    engine::LogCapture quiet;  // the bare characters below lack bodies; only the discovery matters here
    engine::SceneManager::SetBuildList({engine::BuildScene{"Level0", "Level0"}});
    engine::SceneManager::SetContentLoader([](engine::Scene level, const engine::BuildScene&) {
        // The managers' object is created before the characters, the reverse of the order used in
        // Level. A controller that looked for characters as soon as it was added would find none.
        engine::GameObject::CreateIn(level, "Managers")->AddComponent<GameController>();
        engine::GameObject::CreateIn(level, "Player")->AddComponent<Player>();
        engine::GameObject::CreateIn(level, "Opponent")->AddComponent<Enemy>();
        return true;
    });
    engine::SceneManager::LoadScene("Level0");
    scene.Step(1);
    auto* controller = engine::FindObjectOfType<GameController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetPlayer(), nullptr);
    EXPECT_EQ(controller->Characters().size(), 2u);
    EXPECT_EQ(controller->Enemies().size(), 1u);
    // The loader and the build list are held statically and outlive the scene, so they are reset
    // here to keep them out of later tests.
    engine::SceneManager::SetContentLoader(nullptr);
    engine::SceneManager::SetBuildList({});
}

}  // namespace
