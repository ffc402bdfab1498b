/*
 * Checks how ball contacts turn into points. Contacts come either from a real throw stepped
 * through the physics or straight from DeliverContact, which takes movement out of the question. A
 * pickup gives a ball its owner and a throw leaves that owner in place, so the scoring tests pick
 * up first and deliver contacts afterwards. Results are read from the score manager's dictionary,
 * the score labels and an EventLog, which is created late so that its exact list holds just the
 * events under test. The last test leaves scoring aside and watches the contact and disable
 * streams on a bare object.
 */
#include <gtest/gtest.h>

#include "engine/scene/Objects.h"
#include "game/foundation/KelMessageBus.h"
#include "game/match/ObservableDisableTrigger.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector3;
using match_test::ContactWith;
using match_test::DeliverContact;
using match_test::EventLog;
using match_test::MatchScene;
using match_test::SeenEvent;

namespace {

// The shared starting position: one player, one opponent and two balls, with the level already
// started. The pointers refer to objects made by the scene passed in, so that scene must outlive
// this struct, and the same one must be handed to the accessors below.
struct Level {
    explicit Level(MatchScene& scene) {
        scene.BuildArena();
        scene.MakeCamera();
        player = scene.MakePlayer(Vector3(0, 0, -6));
        opponent = scene.MakeEnemy("Opponent", Vector3(0, 0, 4));
        ball = scene.MakeBall("Ball", Vector3(0, 0.25f, -4));
        loose = scene.MakeBall("Loose", Vector3(6, 0.25f, -6));
        scene.MakeManagers();
        scene.Step(1);  // the match controller holds everyone at start; the level starts after that
        KelMessageBus::Publish(VexLevelEvents::OnStart());
        scene.Step(31);
    }
    // The dictionary is keyed by the character's transform and the result of Find is dereferenced
    // directly, so the player must already have an entry.
    int PlayerScore(MatchScene& scene) const {
        return *scene.scoreManager->ScoreDictionary().Find(player->GetTransform());
    }
    // Takes either character, since both controllers are components and the lookup needs just
    // their transform. The character must have a label in the dictionary.
    engine::Text* Label(MatchScene& scene, engine::Component* character) const {
        return scene.scoreUI->TextDictionary().Find(character->GetTransform())->Get();
    }
    BodyController* player;
    NavmeshAgentController* opponent;
    BallController* ball;
    BallController* loose;
};

TEST(Score, AThrownBallThatHitsAnOpponentScoresOneForItsOwnerAndTheLabelPunchesAndReadsIt) {
    MatchScene scene;
    Level level(scene);
    EXPECT_EQ(level.Label(scene, level.player)->GetText(), "0") << "labels show 0 from the first frame";
    // Touching the ball is what puts it in the player's hands; delivering that contact by hand
    // saves walking to it.
    DeliverContact(level.player->GetGameObject(), ContactWith(level.ball->GetGameObject(), Vector3::Zero()));
    auto* thrower = level.player->GetComponent<BallThrower>();
    ASSERT_TRUE(thrower->HaveBall());
    // Created after the pickup and before the throw, so the exact event list compared below starts
    // with the throw.
    EventLog log;
    thrower->ThrowBall();
    engine::Transform* label = level.Label(scene, level.player)->GetTransform();
    bool punched = false;
    // Stops at the first score, so the checks after it see the label while its animation has
    // barely begun. The limit of 120 steps makes a missed throw fail here instead of running on.
    ASSERT_TRUE(scene.StepUntil(
        [&] {
            punched = punched || !(label->LocalScale() == Vector3::One());
            return log.Count("OnCharacterScored") > 0;
        },
        120))
        << "the ball never reached the opponent";
    // Both sides of the one contact: the opponent's heart and the owner's point, in the order the physics engine
    // reports the two sides.
    EXPECT_EQ(log.Events(),
              (std::vector<SeenEvent>{{"OnCharacterTakeDamage", "Opponent", 2}, {"OnCharacterScored", "Player", 1}}));
    EXPECT_EQ(level.Label(scene, level.player)->GetText(), "1");
    // At sixty steps a second, two steps are about 0.03 s, inside the punch; the ten that follow
    // bring it to about 0.2 s, well past its end.
    scene.Step(2);
    EXPECT_FALSE(label->LocalScale() == Vector3::One()) << "punching";
    scene.Step(10);
    EXPECT_TRUE(label->LocalScale() == Vector3::One()) << "back to its size after 0.1 s";
    EXPECT_TRUE(label->Position() == level.player->GetTransform()->Position() + Vector3(0, 3, 0));
}

TEST(Score, EveryNewContactOfAnOwnedBallWithAnotherCharacterScoresUnlessTheBallIsInItsOwnersHands) {
    MatchScene scene;
    Level level(scene);
    engine::GameObject* ball = level.ball->GetGameObject();
    engine::GameObject* opponent = level.opponent->GetGameObject();
    engine::GameObject* wall = engine::GameObject::Find("WallN");
    engine::GameObject* floor = engine::GameObject::Find("Floor");
    // The score is the player's running total after the contact, not the gain from that row, so
    // the order of rows matters.
    struct Row {
        const char* what;
        engine::GameObject* ball;
        engine::GameObject* other;
        int score;
    };
    // Kept apart from the main table because it needs a ball without an owner, and the pickup
    // below ends that state.
    const Row before[] = {{"a ball nobody picked up", ball, opponent, 0}};
    for (const Row& row : before) {
        DeliverContact(row.ball, ContactWith(row.other, Vector3(0, 0, 30)));
        EXPECT_EQ(level.PlayerScore(scene), row.score) << row.what;
    }
    ASSERT_TRUE(level.ball->Pickup(level.player->GetTransform()));
    level.ball->Throw(Vector3::Zero());  // lying still, owned by the player
    scene.Step(2);
    // The total runs 0, 0, 0, 1, 2, 2. The repeated opponent counts again because a point belongs
    // to a contact, not to a victim. The loose ball was never picked up, so its contact has no
    // owner to credit.
    const Row rows[] = {
        {"its own owner", ball, level.player->GetGameObject(), 0},
        {"a wall", ball, wall, 0},
        {"the floor", ball, floor, 0},
        {"an opponent bumping into the lying ball", ball, opponent, 1},
        {"the same opponent again after they separated", ball, opponent, 2},
        {"another ball's contact", level.loose->GetGameObject(), opponent, 2},
    };
    for (const Row& row : rows) {
        DeliverContact(row.ball, ContactWith(row.other, Vector3(0, 0, 1)));
        EXPECT_EQ(level.PlayerScore(scene), row.score) << row.what;
    }
    // Held, the ball touches whoever the owner presses against, over and over: none of it is a throw.
    scene.Step(31);
    ASSERT_TRUE(level.ball->Pickup(level.player->GetTransform()));
    for (int touch = 0; touch < 5; ++touch)
        DeliverContact(ball, ContactWith(opponent, Vector3(0, 0, 1)));
    EXPECT_EQ(level.PlayerScore(scene), 2) << "touches of the held ball";
    // Letting go takes effect at once: with no step in between, the next contact lifts the total
    // from 2 to 3.
    level.ball->Throw(Vector3::Zero());
    DeliverContact(ball, ContactWith(opponent, Vector3(0, 0, 1)));
    EXPECT_EQ(level.PlayerScore(scene), 3) << "let go, it scores again";
}

TEST(Score, ADeadCharactersLabelDisappearsButItsBallStillScores) {
    MatchScene scene;
    Level level(scene);
    ASSERT_TRUE(level.ball->Pickup(level.player->GetTransform()));
    // Thrown before the death is announced, so the ball already belongs to the player when its
    // label goes.
    level.ball->Throw(Vector3::Zero());
    // The death is only announced and no damage is dealt, which isolates what listeners do with
    // the event. The label is checked without a step, so it must be hidden during Publish.
    EventManager::OnCharacterDeath death;
    death.Character = level.player->GetTransform();
    KelMessageBus::Publish(death);
    EXPECT_FALSE(level.Label(scene, level.player)->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(level.Label(scene, level.opponent)->GetGameObject()->ActiveSelf());
    EventLog log;
    // Only the ball's side of the contact is delivered, so the log shows the point without the
    // damage event that a physical hit also brings.
    DeliverContact(level.ball->GetGameObject(), ContactWith(level.opponent->GetGameObject(), Vector3(0, 0, 1)));
    EXPECT_EQ(log.Events(), (std::vector<SeenEvent>{{"OnCharacterScored", "Player", 1}}));
    EXPECT_EQ(level.PlayerScore(scene), 1);
}

TEST(ObservableTriggers, TheContactStreamNamesItsObjectAndBothStreamsCompleteAtTeardown) {
    MatchScene scene;
    scene.BuildArena();
    engine::GameObject* go = scene.ctx.Make("Watched");
    auto* contacts = go->AddComponent<ObservableCollisionParamTrigger>();
    auto* disables = go->AddComponent<ObservableDisableTrigger>();
    engine::GameObject* other = scene.ctx.Make("Other");
    int seen = 0;
    int disabled = 0;
    int completed = 0;
    DeliverContact(go, ContactWith(other, Vector3::Zero()));  // nobody asked for the stream yet
    // The earlier contact must not be replayed to this late subscriber: seen ends at 1, not 2.
    contacts->OnContactAsObservable().Subscribe(
        [&](const ObservableCollisionParamTrigger::Param& p) {
            ++seen;
            // The transform is that of the object carrying the trigger, while the collision names
            // the object it touched.
            EXPECT_EQ(p.transform.Get(), go->GetTransform());
            EXPECT_EQ(p.collision.gameObject.Get(), other);
        },
        [&] { ++completed; });
    disables->WhenDisabledAsObservable().Subscribe([&](const engine::Unit&) { ++disabled; }, [&] { ++completed; });
    DeliverContact(go, ContactWith(other, Vector3::Zero()));
    // Deactivating the object counts once, reactivating it adds nothing, and disabling the
    // component alone counts again, which gives 2.
    go->SetActive(false);
    go->SetActive(true);
    disables->SetEnabled(false);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(disabled, 2);
    // The disable count is checked before this point, so teardown cannot disturb it. The two
    // completion callbacks share one counter, so 2 means that each stream completed once.
    engine::Destroy(go);
    scene.Step(1);
    EXPECT_EQ(completed, 2);
}

}  // namespace
