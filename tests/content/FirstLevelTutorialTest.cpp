/*
 * Plays the first level's tutorial with a scripted finger, from the opening tap to the thrown
 * ball. FirstLevel prepares the stored record, the input source and the scene, in that order, and
 * the tests then press, drag and step frames while watching the tutorial's index, texts and
 * buttons. They also cover which records make the tutorial appear, and that its arrow stays off
 * the panel in portrait and landscape.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/VexHostPrefKeys.h"
#include "game/kit/tutorial/KelTutorialController.h"
#include "game/level/VexLevelInfoEntity.h"
#include "game/match/BallThrower.h"
#include "game/match/Enemy.h"
#include "game/match/Player.h"
#include "tests/content/ContentTestSupport.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Stands for a stored level record that is not JSON.
constexpr int kDamagedRecord = -2;

// Where the finger goes down to steer, and where it pulls to (back, so the player runs forwards).
const Vector2 kAnchor(360, 400);
// Same x as the anchor, so the pull of 100 pixels is straight and the player doesn't drift
// sideways past the ball in front.
const Vector2 kPulledBack(360, 300);

/// The first level loaded from the game's assets with a scripted finger and the stored record given.
struct FirstLevel {
    // Members are destroyed from the bottom up, so the assets go before the scene context that was
    // declared ahead of them.
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::ScriptedInputSource finger;
    engine::Scene scene;
    KelTutorialController* tutorial = nullptr;
    Enemy* opponent = nullptr;
    Player* player = nullptr;

    // Zero or more stores a record with that index, -1 stores nothing and kDamagedRecord stores
    // text that can't be parsed. The store has to be opened before these writes, and they have to
    // be done before the scene loads and looks at the record.
    explicit FirstLevel(int fakeLevelIndex) {
        engine::PreferenceStore::OpenInMemory();
        if (fakeLevelIndex == kDamagedRecord)
            engine::PreferenceStore::Shared().SetString("LevelInfo", "{ broken");
        if (fakeLevelIndex >= 0) {
            VexLevelInfoEntity record;
            record.SetFakeLevelIndex(fakeLevelIndex);
            KelEnumExt::SetObject(VexHostPrefKeys::LevelInfo, record);
        }
        // Input keeps a pointer to this member, which is why the fixture has to outlive every
        // frame that is stepped.
        engine::Input::SetSource(&finger);
        scene = content_test::LoadScene(ctx, "Level0");
        engine::GameObject* canvas = content_test::Root(scene, "LevelCanvas");
        tutorial =
            canvas->GetTransform()->Find("Tutorial/Overlay")->GetGameObject()->GetComponent<KelTutorialController>();
        opponent = content_test::Root(scene, "Opponent (1)")->GetComponent<Enemy>();
        player = content_test::Root(scene, "Player")->GetComponent<Player>();
    }
    // Runs before the members are destroyed, so Input lets go of the finger while it still exists.
    ~FirstLevel() { engine::Input::SetSource(nullptr); }

    // Press and release each get frames of their own; both within one frame could go unnoticed.
    void Tap(Vector2 where) {
        finger.Press(where);
        ctx.Step(3);
        finger.Release();
        ctx.Step(3);
    }
    // Taps the middle of the button's rectangle on screen: x 100 and width 80 give 140. It goes
    // through real input, so a button that is covered or off screen isn't pressed.
    void TapButton(const engine::Component& button) {
        engine::ScreenRect r = button.GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRectangle();
        Tap(Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    }
    bool Open() const { return tutorial->GetGameObject()->ActiveInHierarchy(); }
    std::string Info() const { return tutorial->InfoText()->GetText(); }
    /// Steers back-pulled until the walk leaves step `index` (at most `frames` frames); the finger stays down.
    bool SteerUntilStepAfter(int index, int frames) {
        // The finger must already be down at the anchor, since a drag is measured from there. The
        // index is checked before each frame, so the steering stops as soon as the step changes,
        // and nothing is stepped if it has changed already.
        for (int f = 0; f < frames && tutorial->Index() == index; ++f) {
            finger.MoveTo(kPulledBack);
            ctx.Step(1);
        }
        return tutorial->Index() != index;
    }
};

}  // namespace

TEST(FirstLevelTutorial, AScriptedFingerWalksThroughEveryStepWhileTheOpponentWaits) {
    FirstLevel level(0);
    level.ctx.Step(5);
    EXPECT_FALSE(level.Open()) << "the tutorial waits for the start of the level";
    // The first tap starts the level, and that opens the tutorial.
    level.Tap(Vector2(360, 512));
    ASSERT_TRUE(level.Open());
    // -1 stands for the welcome panel, before the first real step.
    EXPECT_EQ(level.tutorial->Index(), -1);
    EXPECT_NE(level.Info().find("Welcome"), std::string::npos) << level.Info();
    EXPECT_FALSE(level.opponent->Enabled()) << "the opponent is held while the steps run";
    // Kept so that the check just before the throw can show that the held opponent hasn't moved at
    // all.
    const Vector3 opponentAt = level.opponent->GetTransform()->Position();

    level.TapButton(*level.tutorial->OkButton());
    ASSERT_EQ(level.tutorial->Index(), 0);
    EXPECT_NE(level.Info().find("Drag"), std::string::npos) << level.Info();
    // This step ends by doing what it asks, so there is no OK button to skip it with, and the
    // indicator shows instead.
    EXPECT_FALSE(level.tutorial->OkButton()->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(level.tutorial->Indicator()->GetGameObject()->ActiveInHierarchy());

    // Drag: a short run forwards ends the first step before the ball in front is reached.
    level.finger.Press(kAnchor);
    level.ctx.Step(1);
    ASSERT_TRUE(level.SteerUntilStepAfter(0, 60));
    // Lifting the finger stops the run, so the next step starts with a new drag.
    level.finger.Release();
    level.ctx.Step(2);
    ASSERT_EQ(level.tutorial->Index(), 1);
    EXPECT_NE(level.Info().find("pick it up"), std::string::npos) << level.Info();

    // Run on into the ball, keep the finger pulled back to aim, then lift it to throw.
    level.finger.Press(kAnchor);
    level.ctx.Step(1);
    ASSERT_TRUE(level.SteerUntilStepAfter(1, 120)) << "the ball in front was not picked up";
    EXPECT_TRUE(level.player->GetComponent<BallThrower>()->HaveBall());
    // No new press: the finger is still down from the pick-up, and keeping it pulled back is what
    // aims.
    ASSERT_TRUE(level.SteerUntilStepAfter(2, 60));
    ASSERT_EQ(level.tutorial->Index(), 3);
    EXPECT_NE(level.Info().find("throw"), std::string::npos) << level.Info();
    EXPECT_TRUE(level.opponent->GetTransform()->Position().Equals(opponentAt));
    // Lifting the finger throws. The step ends some frames later, so the loop waits for up to a
    // second.
    level.finger.Release();
    for (int f = 0; f < 60 && level.tutorial->Index() == 3; ++f)
        level.ctx.Step(1);
    ASSERT_EQ(level.tutorial->Index(), 4);
    EXPECT_NE(level.Info().find("ready"), std::string::npos) << level.Info();
    EXPECT_TRUE(level.tutorial->OkButton()->GetGameObject()->ActiveInHierarchy());
    // The opponent is given back one frame after the last step is reached.
    level.ctx.Step(1);
    EXPECT_TRUE(level.opponent->Enabled()) << "the match goes on once the steps are done";

    level.TapButton(*level.tutorial->OkButton());
    EXPECT_FALSE(level.Open());
}

TEST(FirstLevelTutorial, ItShowsOnlyInAFreshGameAndSkippingItLetsTheOpponentPlay) {
    struct Case {
        const char* name;
        int fakeLevelIndex;  // -1: no record stored
        bool shows;
    };
    const Case cases[] = {
        {"no record yet", -1, true},
        {"a record that has not moved on", 0, true},
        {"a player who moved on and came back round", 6, false},
        {"a damaged record (its service starts a fresh one)", kDamagedRecord, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so every one starts from its own store, scene and input
        // source.
        FirstLevel level(c.fakeLevelIndex);
        level.ctx.Step(2);
        level.Tap(Vector2(360, 512));
        EXPECT_EQ(level.Open(), c.shows);
        // The raw text must still be there: deciding whether to show the tutorial may read the
        // record but not replace it.
        if (c.fakeLevelIndex == kDamagedRecord)
            EXPECT_EQ(engine::PreferenceStore::Shared().GetString("LevelInfo", ""), "{ broken") << "only read";
        // With no tutorial there is no quit button to press; it is enough that the opponent was
        // never held.
        if (!c.shows) {
            EXPECT_TRUE(level.opponent->Enabled());
            continue;
        }
        EXPECT_FALSE(level.opponent->Enabled());
        // Quitting on the welcome panel, before any step is done, must release the opponent just
        // as finishing does.
        level.TapButton(*level.tutorial->QuitButton());
        level.ctx.Step(1);
        EXPECT_FALSE(level.Open());
        EXPECT_TRUE(level.opponent->Enabled());
    }
}

// The hopping arrow over the player is drawn after the step panel: where the player stands just under the panel
// (a landscape window, whose camera follows the player) it would sit on the panel's words, so it hides there;
// in portrait it shows. It never shows over the panel.
TEST(FirstLevelTutorial, TheArrowNeverShowsOverTheStepPanel) {
    struct Size {
        int width, height;
        bool arrowShows;
    };
    for (const Size size : {Size{720, 1280, true}, Size{1280, 720, false}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // Set before the level loads, so that camera and canvas are laid out for this size from
        // the start.
        engine::Screen::SetSize(size.width, size.height);
        FirstLevel level(0);
        level.ctx.Step(5);
        // In proportion to the window: 720 x 1280 gives (360, 512), the point that the other tests
        // tap, and 1280 x 720 gives (640, 288).
        level.Tap(Vector2(size.width * 0.5f, size.height * 0.4f));
        ASSERT_TRUE(level.Open());
        level.TapButton(*level.tutorial->OkButton());
        ASSERT_EQ(level.tutorial->Index(), 0);
        const auto* panel = level.tutorial->InfoPanel()->GetGameObject()->GetComponent<engine::RectTransform>();
        engine::GameObject* arrow = level.tutorial->Indicator()->GetGameObject();
        int shown = 0;
        for (int frame = 0; frame < 60; ++frame) {
            level.ctx.Step(1);
            const auto* group = arrow->GetComponent<engine::CanvasGroup>();
            // The arrow can be hidden in two ways, by being inactive or by an alpha of zero.
            // Without a canvas group an active arrow counts as shown.
            if (!arrow->ActiveInHierarchy() || (group != nullptr && group->Alpha() == 0.0f))
                continue;
            ++shown;
            // Measures the arrow's first child and not the arrow object itself. It is read again
            // each frame, because the arrow hops and an overlap could last for a few frames only.
            const engine::ScreenRect a = arrow->GetTransform()
                                             ->GetChild(0)
                                             ->GetGameObject()
                                             ->GetComponent<engine::RectTransform>()
                                             ->ScreenRectangle();
            const engine::ScreenRect p = panel->ScreenRectangle();
            // Two rectangles overlap when they do so on both axes. Edges that merely touch don't
            // count: an arrow starting at x 150 is clear of a panel that runs from 100 to 150.
            EXPECT_FALSE(a.x < p.x + p.width && p.x < a.x + a.width && a.y < p.y + p.height && p.y < a.y + a.height)
                << "frame " << frame;
        }
        // Stops the overlap check from passing for want of an arrow: in portrait it must have been
        // seen at least once, in landscape not at all.
        EXPECT_EQ(shown > 0, size.arrowShows);
    }
    // The screen size is shared by the whole process, so the default has to be put back for the
    // tests that follow.
    engine::Screen::Reset();
}
