/*
 * Builds a small match, publishes damage and death messages on KelMessageBus, steps the scene and
 * reads back the rows of hearts that HealthManager keeps per character. Level does the shared
 * set-up, Hurt and Kill send the messages, and RowOf and IsGrey look at the outcome. The damage
 * comes from messages alone, with no throw or contact behind it. A Level holds plain pointers into
 * its MatchScene, so it must not outlive the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/foundation/KelMessageBus.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector3;
using match_test::MatchScene;

namespace {

const engine::Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

// Gives null for a character without an entry, which lets a test tell "no row" from "a row without
// hearts".
engine::GameObject* RowOf(HealthManager* manager, engine::Transform* character) {
    const auto* row = manager->HealthBarDictionary().Find(character);
    return row != nullptr ? row->Get() : nullptr;
}

// Compares with the end colour of the tween, so step the scene past the tween before asking. The
// child index must exist and carry an Image, as nothing is checked on the way down.
bool IsGrey(engine::GameObject* row, int child) {
    return row->GetTransform()->GetChild(child)->GetGameObject()->GetComponent<engine::Image>()->GetColor() == kGrey;
}

// The health sent is what is left after the hit, not the amount lost: with three hearts, 2 greys
// one heart.
void Hurt(engine::Transform* character, int health) {
    EventManager::OnCharacterTakeDamage e;
    e.Character = character;
    e.Health = health;
    KelMessageBus::Publish(e);
}

void Kill(engine::Transform* character) {
    EventManager::OnCharacterDeath e;
    e.Character = character;
    KelMessageBus::Publish(e);
}

// The order matters: the characters stand in the scene before the managers are made, and one frame
// runs before a test reads the rows.
struct Level {
    explicit Level(MatchScene& scene) {
        scene.BuildArena();
        scene.MakeCamera();
        player = scene.MakePlayer(Vector3(0, 0, -5))->GetTransform();
        first = scene.MakeEnemy("First", Vector3(-5, 0, 5))->GetTransform();
        second = scene.MakeEnemy("Second", Vector3(5, 0, 5))->GetTransform();
        scene.MakeManagers();
        scene.Step(1);
        manager = scene.healthManager;
    }
    engine::Transform* player;
    engine::Transform* first;
    engine::Transform* second;
    HealthManager* manager;
};

TEST(HealthManager, EveryCharacterGetsARowOfFullHeartsThePlayersFirstFollowingItAndFacingTheCamera) {
    MatchScene scene;
    Level level(scene);
    const auto& rows = level.manager->HealthBarDictionary().Entries();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first.Get(), level.player);
    EXPECT_EQ(rows[1].first.Get(), level.first);
    EXPECT_EQ(rows[2].first.Get(), level.second);
    for (const auto& [character, row] : rows) {
        // Nothing sets maxHealth on these characters, so three hearts is what the defaults give.
        ASSERT_EQ(row->GetTransform()->ChildCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(IsGrey(row.Get(), i));
        EXPECT_TRUE(row->GetTransform()->Position() == character->Position() + Vector3(0, 3, 0));
    }
    level.player->SetPosition(Vector3(2, 0, -4));
    scene.Step(2);
    engine::Transform* row = rows[0].second->GetTransform();
    EXPECT_TRUE(row->Position() == Vector3(2, 3, -4)) << row->Position().ToString(3);
    // The dot product of two unit vectors is the cosine of the angle between them; above 0.999 the
    // row faces the camera to within about 2.6 degrees.
    const Vector3 toCamera = (engine::GameObject::Find("Main Camera")->GetTransform()->Position() - row->Position());
    EXPECT_GT(Vector3::Dot(row->Forward(), toCamera.Normalized()), 0.999f);
}

TEST(HealthManager, HitsGreyHeartsInChildOrderAndPlayTheHeartBreakOneUnitAboveTheRow) {
    struct Case {
        std::vector<int> healths;
        std::vector<bool> grey;
    };
    // The heart that greys is child 2 - health: health 2 greys child 0 and health 1 greys child 1.
    // A drop straight to 1 therefore leaves child 0 red.
    const Case cases[] = {
        {{2}, {true, false, false}},    {{2, 1}, {true, true, false}},
        {{1}, {false, true, false}},                                   // two hearts at once: only the second one greys
        {{2, 2}, {true, false, false}}, {{3}, {false, false, false}},  // not below the number of hearts: ignored
    };
    for (const Case& c : cases) {
        MatchScene scene;
        Level level(scene);
        for (int health : c.healths)
            Hurt(level.first, health);
        engine::ParticleSystem* effect = level.manager->HeartBreakParticles().Find(level.first)->Get();
        // Read before the scene steps, because the effect is a short one that does not loop and
        // may be over after the 40 frames below.
        const bool played = effect->IsPlaying();
        scene.Step(40);  // the colour tween takes 0.5 s
        engine::GameObject* row = RowOf(level.manager, level.first);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(IsGrey(row, i), c.grey[static_cast<std::size_t>(i)]) << "heart " << i;
        // An ignored value is not stored either: after a message with health 3 the entry still
        // holds the 3 it started with.
        EXPECT_EQ(*level.manager->HealthDictionary().Find(level.first), c.healths.back() < 3 ? c.healths.back() : 3);
        EXPECT_FALSE(IsGrey(RowOf(level.manager, level.second), 0)) << "other rows stay";
        EXPECT_EQ(played, c.healths.back() < 3);
        if (played) {
            // The row floats 3 units above the character, and one more makes 4.
            EXPECT_TRUE(effect->GetTransform()->Position() == level.first->Position() + Vector3(0, 4, 0));
        }
    }
}

TEST(HealthManager, ADeathHidesTheRowAndEventsAboutStrangersChangeNothing) {
    MatchScene scene;
    Level level(scene);
    engine::GameObject* stranger = scene.ctx.Make("Stranger");
    Hurt(stranger->GetTransform(), 1);
    Kill(stranger->GetTransform());
    Kill(level.second);
    scene.Step(2);
    EXPECT_FALSE(RowOf(level.manager, level.second)->ActiveSelf()) << "even with no heart greyed before";
    EXPECT_TRUE(RowOf(level.manager, level.first)->ActiveSelf());
    EXPECT_TRUE(RowOf(level.manager, level.player)->ActiveSelf());
    EXPECT_FALSE(level.manager->HealthDictionary().ContainsKey(stranger->GetTransform()));
    EXPECT_FALSE(IsGrey(RowOf(level.manager, level.first), 1));
}

TEST(HealthManager, ACharacterWithNoHealthGetsAnEmptyRow) {
    MatchScene scene;
    scene.BuildArena();
    engine::Transform* player =
        scene
            .MakePlayer(Vector3(0, 0, -5),
                        [](engine::GameObject* go) {
                            // Set through the configure callback, which runs before the player is
                            // activated, so the body already has its zero when it comes to life.
                            MatchScene::SetField(go->GetComponent<BodyController>(), "maxHealth", "0");
                        })
            ->GetTransform();
    scene.MakeManagers();
    scene.Step(1);
    ASSERT_NE(RowOf(scene.healthManager, player), nullptr);
    EXPECT_EQ(RowOf(scene.healthManager, player)->GetTransform()->ChildCount(), 0);
}

TEST(HealthManager, MissingTemplatesAreReportedByPathAndTheMatchGoesOn) {
    // Made before the scene so that it hears the load errors from the first frame on.
    engine::LogCapture capture;
    MatchScene scene(false);
    scene.BuildArena();
    engine::Transform* player = scene.MakePlayer(Vector3(0, 0, -5))->GetTransform();
    scene.MakeManagers();
    scene.Step(1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Prefabs/HeartImage\" could not be loaded"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Prefabs/HealthContainerPanel\" could not be loaded"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Prefabs/Particles/HeartBreak2\" could not be loaded"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Prefabs/ScoreText\" could not be loaded"));
    // With no row to change, both messages must still pass through the manager without harm.
    Hurt(player, 2);
    Kill(player);
    scene.Step(2);
    EXPECT_EQ(scene.healthManager->HealthBarDictionary().Count(), 0u);
}

}  // namespace
