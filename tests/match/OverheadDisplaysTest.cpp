/*
 * Checks the heart rows and score labels that float over the characters, and the player's own
 * hearts and score on the HUD. Each test sets up the camera and the characters first, then the
 * managers, and last the display component under test, since rows and labels are looked up by the
 * character's transform. Changes reach the displays as bus messages or as a direct change of a
 * label's scale, and a frame is run before the result is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/InterpolatedPose.h"
#include "engine/render/Palette.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/match/OverheadDisplays.h"
#include "game/match/PlayerHud.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector3;
using match_test::MatchScene;

namespace {

// Publishes the message alone; the character's real health is untouched. The number is the health
// left, not the damage dealt, so Hurt(player, 2) means one of three hearts is gone.
void Hurt(engine::Transform* character, int health) {
    EventManager::OnCharacterTakeDamage e;
    e.Character = character;
    e.Health = health;
    KelMessageBus::Publish(e);
}

// The message is sent without a health value, so a display has to take the death itself as zero
// hearts.
void KnockOut(engine::Transform* character) {
    EventManager::OnCharacterDeath e;
    e.Character = character;
    KelMessageBus::Publish(e);
}

// Characters standing close together, in a row across the screen and one behind the other.
TEST(OverheadDisplays, DisplaysOfCharactersStandingCloseNeverCoverEachOtherAndThePlayersStaysPut) {
    struct Row {
        const char* what;
        Vector3 player;
        Vector3 others[3];
    };
    const Row rows[] = {
        {"side by side", Vector3(0, 0, 0), {Vector3(0.8f, 0, 0), Vector3(-0.8f, 0, 0), Vector3(1.6f, 0, 0.2f)}},
        {"one behind the other", Vector3(0, 0, 0), {Vector3(0, 0, 0.7f), Vector3(0.3f, 0, 1.4f), Vector3(0, 0, -0.7f)}},
        {"bunched at a wall",
         Vector3(-5, 0, 8),
         {Vector3(-4.4f, 0, 8.3f), Vector3(-5.2f, 0, 7.5f), Vector3(-4.6f, 0, 7)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The run without spreading is the control: it proves that the positions crowd the
        // displays, so that zero overlaps in the second run is the work of the spreading and not
        // of a roomy layout.
        for (const bool spread : {false, true}) {
            MatchScene scene;
            scene.BuildArena();
            scene.MakeCamera();
            engine::Transform* player = scene.MakePlayer(row.player)->GetTransform();
            // The opponents keep their Enemy component enabled here, so the few frames before the
            // check also keep them near their starting places.
            for (int i = 0; i < 3; ++i)
                scene.MakeEnemy("Opponent " + std::to_string(i), row.others[i]);
            scene.MakeManagers();
            auto* displays = scene.ctx.Make("Hud")->AddComponent<OverheadDisplays>();
            displays->SetSpreadApart(spread);
            scene.Step(3);
            if (spread) {
                EXPECT_EQ(displays->CountOverlaps(), 0);
                const engine::GameObject* playerRow = scene.healthManager->HealthBarDictionary().Find(player)->Get();
                engine::Vector3 drawn;
                engine::Quaternion turn;
                // Characters move in physics steps of 0.02 s but are drawn every 1/60 s, so the
                // row is compared with the interpolated pose on screen rather than with the
                // transform's position. Only the player's row is held to its place; the others may
                // be pushed aside to make room.
                engine::InterpolatedPose::Of(*player, drawn, turn);
                EXPECT_TRUE(playerRow->GetTransform()->Position() == drawn + scene.healthManager->UiPositionOffset())
                    << "the player's row stays over the player as drawn";
            } else {
                EXPECT_GT(displays->CountOverlaps(), 0) << "the case must crowd the displays to begin with";
            }
        }
    }
}

// A score label's punch (a few frames at up to 2.5 times its size) leaves the display beside it over its own
// character, instead of sending it away for those frames and back.
TEST(OverheadDisplays, AScoreLabelsPunchDoesNotMoveTheDisplayBesideIt) {
    // Scale 1 is the baseline, showing that the two displays already fit side by side at 1.8
    // units; 2.5 is the peak of the punch.
    for (const float scale : {1.0f, 2.5f}) {
        SCOPED_TRACE(scale);
        MatchScene scene;
        scene.BuildArena();
        scene.MakeCamera();
        engine::Transform* player = scene.MakePlayer(Vector3(0, 0, 0))->GetTransform();
        engine::Transform* rival = scene.MakeEnemy("Opponent", Vector3(1.8f, 0, 0))->GetTransform();
        scene.MakeManagers();
        scene.ctx.Make("Hud")->AddComponent<OverheadDisplays>();
        scene.Step(2);
        // The scale is set by hand, so the test needs neither a score change nor the right moment
        // of an animation.
        scene.scoreUI->TextDictionary().Find(player)->Get()->GetTransform()->SetLocalScale(
            Vector3(scale, scale, scale));
        // One frame is enough for a layout that used the enlarged label to push the neighbour
        // away.
        scene.Step(1);
        engine::Vector3 drawn;
        engine::Quaternion turn;
        engine::InterpolatedPose::Of(*rival, drawn, turn);
        const engine::GameObject* row = scene.healthManager->HealthBarDictionary().Find(rival)->Get();
        // The row must sit at the opponent's drawn position plus the plain offset, with no
        // sideways shift added.
        EXPECT_TRUE(row->GetTransform()->Position() == drawn + scene.healthManager->UiPositionOffset())
            << "the opponent's row stays over the opponent";
    }
}

TEST(OverheadDisplays, AWonOrLostLevelHidesTheRowsAndLabelsOverTheCharacters) {
    // Each outcome gets its own scene, since the first one leaves the canvases hidden.
    for (const bool won : {true, false}) {
        MatchScene scene;
        scene.BuildArena();
        scene.MakeCamera();
        scene.MakePlayer(Vector3(0, 0, -5));
        scene.MakeEnemy("Opponent", Vector3(0, 0, 5));
        scene.MakeManagers();
        scene.ctx.Make("Hud")->AddComponent<OverheadDisplays>();
        scene.Step(2);
        // The canvases are fetched before the level ends, so the pointers are at hand once the
        // objects are switched off.
        auto* hearts = scene.healthManager->GetGameObject()->GetComponentInChildren<engine::Canvas>(true);
        auto* labels = scene.scoreUI->GetGameObject()->GetComponentInChildren<engine::Canvas>(true);
        ASSERT_TRUE(hearts->GetGameObject()->ActiveInHierarchy());
        if (won)
            KelMessageBus::Publish(VexLevelEvents::OnSuccess());
        else
            KelMessageBus::Publish(VexLevelEvents::OnFail());
        scene.Step(1);
        // Asking for the state in the hierarchy accepts either way of hiding: switching off the
        // canvas object itself or one of its parents.
        EXPECT_FALSE(hearts->GetGameObject()->ActiveInHierarchy()) << won;
        EXPECT_FALSE(labels->GetGameObject()->ActiveInHierarchy()) << won;
    }
}

TEST(PlayerHud, ShowsThePlayersOwnHeartsLostOnesAsOutlinesNoneLeftOnceKnockedOutAndItsScoreOnTheChosenSides) {
    MatchScene scene;
    scene.BuildArena();
    scene.MakeCamera();
    engine::Transform* player = scene.MakePlayer(Vector3(0, 0, -5))->GetTransform();
    engine::Transform* rival = scene.MakeEnemy("Opponent", Vector3(0, 0, 5))->GetTransform();
    scene.MakeManagers();
    engine::GameObject* hud = scene.ctx.Make("Hud");
    hud->AddComponent<engine::RectTransform>();
    engine::GameObject* heartsObject = scene.ctx.Make("Hearts", hud);
    auto* hearts = heartsObject->AddComponent<engine::RectTransform>();
    // Hearts and score get different insets, 18 and -26, so that a mix-up of the two when the
    // sides are swapped would show.
    hearts->SetAnchoredPosition(engine::Vector2(18, 0));
    engine::GameObject* scoreObject = scene.ctx.Make("Score", hud);
    scoreObject->AddComponent<engine::RectTransform>()->SetAnchoredPosition(engine::Vector2(-26, 0));
    auto* score = scoreObject->AddComponent<engine::Text>();
    auto* view = hud->AddComponent<PlayerHud>();
    view->Bind(hearts, score);
    scene.Step(1);
    struct Row {
        const char* what;
        std::function<void()> act;
        int health;
    };
    // The rows build on each other, because one HUD lives through all of them: the player's 1
    // heart must survive the opponent's knock-out before its own brings it to 0. The opponent's
    // rows prove that the HUD filters messages by character.
    const Row rows[] = {
        {"at the start", [] {}, 3},
        {"an opponent is hurt", [&] { Hurt(rival, 1); }, 3},
        {"the player is hurt", [&] { Hurt(player, 2); }, 2},
        {"twice", [&] { Hurt(player, 1); }, 1},
        {"an opponent is knocked out", [&] { KnockOut(rival); }, 1},
        {"the player is knocked out (no damage event counts it down)", [&] { KnockOut(player); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.act();
        scene.Step(1);
        EXPECT_EQ(view->ShownHealth(), row.health);
        EXPECT_EQ(score->GetText(), "0");
        // Lost hearts stay in the row as outlines, so the number of children does not change with
        // the health.
        ASSERT_EQ(heartsObject->GetTransform()->ChildCount(), 3);
        for (int i = 0; i < 3; ++i) {
            auto* image = heartsObject->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<engine::Image>();
            // Hearts empty from the end of the row: with 2 left, children 0 and 1 are full and
            // child 2 is an outline; with 0 left all three are outlines.
            const bool lost = i >= row.health;
            EXPECT_EQ(image->Shape(), lost ? engine::ImageShape::HeartOutline : engine::ImageShape::Heart) << i;
        }
    }
    EXPECT_EQ(hearts->AnchorMin().x, 0.0f) << "right-handed: hearts on the left";
    // Swapping sides mirrors both elements: the anchor moves to the opposite edge and the offset
    // changes sign, which keeps the same distance from the edge. The hearts go from 18 to -18 and
    // the score from -26 to 26.
    view->SetLeftHanded(true);
    EXPECT_EQ(hearts->AnchorMin().x, 1.0f);
    EXPECT_EQ(hearts->AnchoredPosition().x, -18.0f);
    EXPECT_EQ(scoreObject->GetComponent<engine::RectTransform>()->AnchorMin().x, 0.0f);
    EXPECT_EQ(scoreObject->GetComponent<engine::RectTransform>()->AnchoredPosition().x, 26.0f);
}

}  // namespace
