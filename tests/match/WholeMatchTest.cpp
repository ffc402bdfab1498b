#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "game/foundation/KelMessageBus.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector2;
using engine::Vector3;
using match_test::EventLog;
using match_test::MatchScene;
using match_test::SeenEvent;

namespace {

constexpr int kFramesPerSecond = 60;

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// Plays the player through the touch screen only, as a finger would: it runs to its ball, turns to the nearest
// live opponent with a short pull, and lifts the finger once it faces it.
class FingerBot {
public:
    FingerBot(MatchScene& scene, BodyController* player, std::vector<NavmeshAgentController*> opponents)
        : scene(scene), player(player), thrower(player->GetComponent<BallThrower>()), opponents(std::move(opponents)) {}

    void Frame() {
        if (thrower->Throwing())
            return Lift();
        const Vector3 at = Flat(player->GetTransform()->Position());
        if (thrower->HaveBall()) {
            NavmeshAgentController* target = NearestLiveOpponent(at);
            if (target == nullptr)
                return Lift();
            const Vector3 want = (Flat(target->GetTransform()->Position()) - at).Normalized();
            if (down && Vector3::Dot(Flat(player->GetTransform()->Forward()).Normalized(), want) > 0.995f)
                return Lift();  // lifting the finger throws
            return Steer(want, 0.2f);
        }
        const BallController* ball = thrower->Ball();
        if (ball == nullptr)
            ball = NearestFreeBall(at);
        if (ball == nullptr)
            return Lift();
        Steer((Flat(ball->GetTransform()->Position()) - at).Normalized(), 1.0f);
    }

private:
    void Steer(Vector3 direction, float amount) {
        const float full = 0.1f * static_cast<float>(std::max(engine::Screen::Width(), engine::Screen::Height()));
        if (!down) {
            scene.Press(kAnchor);
            down = true;
            return;
        }
        // The steering points from the finger back to the anchor: pull away from where you want to go.
        scene.Drag(kAnchor - Vector2(direction.x, direction.z) * (full * amount));
    }
    void Lift() {
        if (down)
            scene.Release();
        down = false;
    }
    NavmeshAgentController* NearestLiveOpponent(Vector3 at) const {
        NavmeshAgentController* best = nullptr;
        for (NavmeshAgentController* o : opponents) {
            if (o->CurrentHealth() > 0 &&
                (best == nullptr || Vector3::Distance(at, Flat(o->GetTransform()->Position())) <
                                        Vector3::Distance(at, Flat(best->GetTransform()->Position()))))
                best = o;
        }
        return best;
    }
    const BallController* NearestFreeBall(Vector3 at) const {
        const BallController* best = nullptr;
        for (const BallController* b : engine::FindObjectsOfType<BallController>()) {
            if (b->Owner() == nullptr &&
                (best == nullptr || Vector3::Distance(at, Flat(b->GetTransform()->Position())) <
                                        Vector3::Distance(at, Flat(best->GetTransform()->Position()))))
                best = b;
        }
        return best;
    }

    static constexpr Vector2 kAnchor{960, 540};
    MatchScene& scene;
    BodyController* player;
    BallThrower* thrower;
    std::vector<NavmeshAgentController*> opponents;
    bool down = false;
};

// The standard test arena: the player in the south, two opponents in the north, a ball before each.
struct Arena {
    static constexpr Vector3 kSouth{0, 0, -7};

    Arena(MatchScene& scene, int playerHealth, Vector3 playerStart = kSouth) {
        engine::Random::InitState(1234);
        scene.BuildArena();
        scene.MakeCamera();
        player = scene.MakePlayer(playerStart, [playerHealth](engine::GameObject* go) {
            MatchScene::SetField(go->GetComponent<BodyController>(), "maxHealth", std::to_string(playerHealth));
        });
        opponents.push_back(scene.MakeEnemy("Left", Vector3(-5, 0, 6)));
        opponents.push_back(scene.MakeEnemy("Right", Vector3(5, 0, 6)));
        scene.MakeBall("Ball0", Vector3(0, 0.25f, -4));
        scene.MakeBall("Ball1", Vector3(-5, 0.25f, 3));
        scene.MakeBall("Ball2", Vector3(5, 0.25f, 3));
        scene.MakeManagers();
        scene.Step(1);
    }
    BodyController* player;
    std::vector<NavmeshAgentController*> opponents;
};

// The rules every recorded match keeps, whoever wins.
void ExpectAConsistentMatch(const EventLog& log, const std::string& outcome, const std::string& loser,
                            int playerHealth) {
    const std::vector<SeenEvent>& events = log.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().type, "OnStart");
    EXPECT_EQ(log.Count(outcome), 1);
    EXPECT_EQ(log.Count("OnFail") + log.Count("OnSuccess"), 1) << "one outcome per match";
    std::map<std::string, int> health;
    std::map<std::string, int> score;
    std::map<std::string, int> deaths;
    for (const SeenEvent& e : events) {
        if (e.type == "OnCharacterTakeDamage") {
            EXPECT_EQ(deaths[e.character], 0) << e.character << " was hit after its death";
            const int full = e.character == "Player" ? playerHealth : 3;
            const int before = health.contains(e.character) ? health[e.character] : full;
            EXPECT_EQ(e.value, before - 1) << e.character;
            health[e.character] = e.value;
        } else if (e.type == "OnCharacterDeath") {
            EXPECT_EQ(++deaths[e.character], 1) << e.character << " died twice";
            const int full = e.character == "Player" ? playerHealth : 3;
            EXPECT_EQ(health.contains(e.character) ? health[e.character] : full, 1) << e.character;
        } else if (e.type == "OnCharacterScored") {
            EXPECT_EQ(e.value, ++score[e.character]) << e.character;
        }
    }
    // The outcome is published from inside the controller's handler of the deciding death, before this log
    // (which subscribed later) hears of that death.
    const auto at = std::find_if(events.begin(), events.end(), [&](const SeenEvent& e) { return e.type == outcome; });
    ASSERT_NE(at + 1, events.end());
    EXPECT_EQ(*(at + 1), (SeenEvent{"OnCharacterDeath", loser, 0}));
}

TEST(WholeMatch, AFiveHeartPlayerWhoRunsToItsBallAndThrowsAtTheNearestOpponentWinsInUnderAMinute) {
    MatchScene scene;
    Arena arena(scene, 5);
    EventLog log;
    FingerBot bot(scene, arena.player, arena.opponents);
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    const bool won = scene.StepUntil(
        [&] {
            bot.Frame();
            return log.Count("OnSuccess") + log.Count("OnFail") > 0;
        },
        60 * kFramesPerSecond);
    ASSERT_TRUE(won) << "no outcome within a minute";
    std::string last;
    for (const SeenEvent& e : log.OfType("OnCharacterDeath"))
        last = e.character;
    ExpectAConsistentMatch(log, "OnSuccess", last, 5);
    EXPECT_EQ(log.Count("OnCharacterDeath"), 2);
    EXPECT_EQ(scene.gameController->DeathEnemyCount(), 2);
    // Three hearts of each opponent, and every other touch of the player's ball on them.
    EXPECT_GE(*scene.scoreManager->ScoreDictionary().Find(arena.player->GetTransform()), 6);

    // The match is over: whatever happens next announces nothing.
    scene.Step(10 * kFramesPerSecond);
    arena.player->TakeDamage(5);
    EXPECT_EQ(log.Count("OnFail") + log.Count("OnSuccess"), 1);
    EXPECT_EQ(log.OfType("OnCharacterDeath").back(), (SeenEvent{"OnCharacterDeath", "Player", 0}));
}

TEST(WholeMatch, APlayerWhoStandsStillIsHitThreeTimesAndLoses) {
    MatchScene scene;
    // Nearer to each opponent than they are to each other, so that the player is whom they aim at (from the
    // south the opponents would mostly aim at each other, and one left alone aims at the other's body).
    Arena arena(scene, 3, Vector3(0, 0, 2));
    EventLog log;
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    ASSERT_TRUE(
        scene.StepUntil([&] { return log.Count("OnFail") + log.Count("OnSuccess") > 0; }, 60 * kFramesPerSecond))
        << "the opponents never finished the player";
    ExpectAConsistentMatch(log, "OnFail", "Player", 3);
    std::vector<SeenEvent> hurt;
    for (const SeenEvent& e : log.OfType("OnCharacterTakeDamage")) {
        if (e.character == "Player")
            hurt.push_back(e);
    }
    ASSERT_EQ(hurt.size(), 2u);
    EXPECT_EQ(hurt[0], (SeenEvent{"OnCharacterTakeDamage", "Player", 2}));
    EXPECT_EQ(hurt[1], (SeenEvent{"OnCharacterTakeDamage", "Player", 1}));
    int opponentScores = 0;
    for (const SeenEvent& e : log.OfType("OnCharacterScored"))
        opponentScores += e.character != "Player" ? 1 : 0;
    EXPECT_GE(opponentScores, 3) << "every hit was some opponent's point";

    scene.Step(10 * kFramesPerSecond);
    EXPECT_EQ(log.Count("OnFail") + log.Count("OnSuccess"), 1);
    EXPECT_FALSE(scene.healthManager->HealthBarDictionary().Find(arena.player->GetTransform())->Get()->ActiveSelf());
}

}  // namespace
