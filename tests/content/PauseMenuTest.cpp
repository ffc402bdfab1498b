/*
 * Runs the pause menu inside the real Level0 scene and checks when the game may pause, what shows
 * then, and who gets a tap. Level events published on KelMessageBus open and end the play, so
 * OnStart has to go out before the pause button can be used. Some tests call Click on buttons
 * found by path, which tests the menu's own logic; others press a scripted finger at screen
 * points, which also tests how a touch is shared out between the button, the court and the
 * tutorial. Results are read from the paused flag, the time scale, the stored settings and the
 * visibility of objects. Frames are stepped between actions so that the scene can react.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/PlaySettings.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/HideUnderPanel.h"
#include "game/level/PauseMenu.h"
#include "game/match/PlayerInput.h"
#include "tests/content/ContentTestSupport.h"

namespace {

// The path is relative to the menu's own transform. Null means that either the object or its
// Button is absent, so a caller that clicks the result directly relies on the path being right.
engine::Button* ButtonAt(PauseMenu& menu, const char* path) {
    engine::Transform* t = menu.GetTransform()->Find(path);
    return t != nullptr ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
}

// Level0 from the game's assets on a fresh in-memory store, with a scripted finger as the input; the input is
// given back when the fixture goes, even when an assertion ends the test early.
struct Level0WithAFinger {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::ScriptedInputSource finger;

    Level0WithAFinger() {
        // The empty store is opened before the scene loads, so that nothing saved earlier can
        // change how the level starts. The tutorial test depends on this: only a fresh game opens
        // the tutorial.
        engine::PreferenceStore::OpenInMemory();
        engine::Input::SetSource(&finger);
        content_test::LoadScene(ctx, "Level0");
    }
    // A destructor's body runs before the members are destroyed, so the input lets go of the
    // finger while the finger still exists.
    ~Level0WithAFinger() { engine::Input::SetSource(nullptr); }
};

// An object under a switched-off parent counts as not shown, even if its own switch is on. A path
// that does not exist gives false too, so every path expected to be hidden is also expected to be
// shown at some other point in these tests.
bool Shown(PauseMenu& menu, const char* path) {
    engine::Transform* t = menu.GetTransform()->Find(path);
    return t != nullptr && t->GetGameObject()->ActiveInHierarchy();
}

// The level's own pause menu, as the level canvas builds it.
TEST(PauseMenu, TheButtonOrAFocusLossPausesUnderTapToResumeAndATapResumesOnlyWhileALevelIsPlayed) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::PreferenceStore::OpenInMemory();
    content_test::LoadScene(ctx, "Level0");
    auto* menu = engine::FindObjectOfType<PauseMenu>();
    ASSERT_NE(menu, nullptr);
    ctx.Step(2);
    EXPECT_FALSE(Shown(*menu, "PauseButton")) << "nothing to pause before the level starts";
    // Losing the focus pauses only during play. Before OnStart the same notice must leave the menu
    // unpaused.
    engine::Application::NotifyFocusLost();
    ctx.Step(1);
    EXPECT_FALSE(menu->Paused());

    KelMessageBus::Publish(VexLevelEvents::OnStart());
    ctx.Step(1);
    ASSERT_TRUE(Shown(*menu, "PauseButton"));
    struct Row {
        const char* what;
        std::function<void()> pause;
    };
    const Row rows[] = {
        {"the pause button", [&] { ButtonAt(*menu, "PauseButton")->Click(); }},
        {"the window losing its focus", [] { engine::Application::NotifyFocusLost(); }},
    };
    // Both rows run in the same scene, so each has to end where it began: resumed, with the time
    // scale at 1 and the pause button visible. The last checks of one row are therefore the
    // starting conditions of the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.pause();
        ctx.Step(1);
        EXPECT_TRUE(menu->Paused());
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        EXPECT_TRUE(Shown(*menu, "Overlay"));
        EXPECT_TRUE(Shown(*menu, "Overlay/Hint"));
        EXPECT_FALSE(Shown(*menu, "PauseButton"));
        // Frames are stepped here with the time scale at 0, so a resume driven by the mere passing
        // of frames would show up.
        ctx.Step(30);
        EXPECT_TRUE(menu->Paused()) << "coming back does not resume by itself";
        // No frame is stepped between this click and the checks after it: resuming has to restore
        // the time scale and swap overlay and button within the click itself.
        ButtonAt(*menu, "Overlay/TapToResume")->Click();
        EXPECT_FALSE(menu->Paused());
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(Shown(*menu, "Overlay"));
        EXPECT_TRUE(Shown(*menu, "PauseButton"));
    }

    // An outcome ends the play: a paused game resumes and the button goes.
    ButtonAt(*menu, "PauseButton")->Click();
    // The outcome arrives while the game is paused, and again no frame follows. If the time scale
    // stayed at 0 here, whatever comes after the outcome would stand still.
    KelMessageBus::Publish(VexLevelEvents::OnFail());
    EXPECT_FALSE(menu->Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(*menu, "PauseButton"));
}

// The middle is the corner plus half the size: a button at x 600 with a width of 80 is pressed at
// x 640. The result goes straight to the finger, so both use the same screen coordinates.
engine::Vector2 CentreOf(engine::Button& button) {
    const engine::ScreenRect r = button.GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRectangle();
    return engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

// A tap on the pause button is the button's: lifting it must not throw the ball the player holds. A tap on
// the open court, with the same script, is a throw.
TEST(PauseMenu, ATapOnThePauseButtonNeitherSteersNorThrowsWhereATapOnTheCourtDoes) {
    struct Row {
        const char* what;
        bool onButton;
        bool pauses;
        int releases;
    };
    const Row rows[] = {
        {"the pause button", true, true, 0},
        {"the open court", false, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own level, because the first one ends paused and the second must start
        // in running play. The fixture goes at the end of the pass and takes its finger off the
        // input.
        Level0WithAFinger level;
        test::SceneContext& ctx = level.ctx;
        engine::ScriptedInputSource& finger = level.finger;
        auto* menu = engine::FindObjectOfType<PauseMenu>();
        auto* input = engine::FindObjectOfType<PlayerInput>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(input, nullptr);
        KelMessageBus::Publish(VexLevelEvents::OnStart());
        ctx.Step(2);
        int releases = 0;
        // The count starts after the level has begun, so it holds only what the scripted tap
        // causes.
        input->OnRelease.Add([&releases] { ++releases; });
        engine::Button* pause = ButtonAt(*menu, "PauseButton");
        ASSERT_NE(pause, nullptr);
        // The court point scales with the window: on a screen of 720 by 1280 it would be (360,
        // 768).
        const engine::Vector2 at =
            row.onButton ? CentreOf(*pause)
                         : engine::Vector2(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.6f);
        finger.Press(at);
        ctx.Step(2);
        finger.MoveTo(at + engine::Vector2(0, 3));  // a fingertip wobbles as it lifts
        ctx.Step(1);
        finger.Release();
        ctx.Step(2);
        // The two results are checked together because a tap must have one effect and not the
        // other: the button row pauses with 0 releases, the court row gives 1 release and no
        // pause.
        EXPECT_EQ(menu->Paused(), row.pauses);
        EXPECT_EQ(releases, row.releases);
    }
}

TEST(PauseMenu, TheSettingsPanelTogglesEachSettingStoresItAndShowsItsState) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::PreferenceStore& store = engine::PreferenceStore::OpenInMemory();
    content_test::LoadScene(ctx, "Level0");
    auto* menu = engine::FindObjectOfType<PauseMenu>();
    ASSERT_NE(menu, nullptr);
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    ctx.Step(1);
    // The settings button sits under the pause overlay, so the game is paused first and stays
    // paused while settings change.
    ButtonAt(*menu, "PauseButton")->Click();
    ButtonAt(*menu, "Overlay/SettingsButton")->Click();
    ASSERT_TRUE(Shown(*menu, "Overlay/SettingsPanel"));
    struct Row {
        const char* button;
        const char* key;
        const char* label;  // after one click
    };
    const Row rows[] = {
        {"Overlay/SettingsPanel/Sound", PlaySettings::kSoundKey, "Sound: Off"},
        {"Overlay/SettingsPanel/Music", PlaySettings::kMusicKey, "Music: Off"},
        {"Overlay/SettingsPanel/Vibration", PlaySettings::kVibrationKey, "Vibration: Off"},
        {"Overlay/SettingsPanel/Handed", PlaySettings::kLeftHandedKey, "HUD: left-handed"},
        {"Overlay/SettingsPanel/Motion", PlaySettings::kReducedMotionKey, "Reduced motion: On"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        engine::Button* button = ButtonAt(*menu, row.button);
        ASSERT_NE(button, nullptr);
        // The fallback of -1 stands for a key not stored yet. Whether the setting starts absent or
        // stored, the click must leave a different value, and the HasKey check rules out that it
        // merely removed the key.
        const int before = store.GetInt(row.key, -1);
        button->Click();
        EXPECT_NE(store.GetInt(row.key, -1), before);
        EXPECT_TRUE(store.HasKey(row.key));
        EXPECT_EQ(button->GetGameObject()->GetComponentInChildren<engine::Text>()->GetText(), row.label);
    }
    // Done closes the panel only. The game stays paused until the tap on the overlay.
    ButtonAt(*menu, "Overlay/SettingsPanel/Done")->Click();
    EXPECT_FALSE(Shown(*menu, "Overlay/SettingsPanel"));
    EXPECT_TRUE(menu->Paused());
    ButtonAt(*menu, "Overlay/TapToResume")->Click();
    // The clicks above left these three switched off. The keys are set back to 1 before Apply
    // runs, so that it does not run with the values of this test.
    for (const char* key : {PlaySettings::kSoundKey, PlaySettings::kMusicKey, PlaySettings::kVibrationKey})
        store.SetInt(key, 1);
    PlaySettings::Apply();
}

}  // namespace

// In a portrait window the tutorial's step panel lies over the HUD row and the pause button: they hide under it
// (no heart or button edge poking out) and a tap there is not taken by the unseen pause button; once the
// tutorial is skipped they show and the pause button works again. The pause overlay in turn hides the tutorial.
TEST(PauseMenu, WhatTheTutorialsPanelOrThePauseOverlayCoversHidesAndTakesNoTap) {
    Level0WithAFinger level;
    test::SceneContext& ctx = level.ctx;
    engine::ScriptedInputSource& finger = level.finger;
    auto* menu = engine::FindObjectOfType<PauseMenu>();
    ASSERT_NE(menu, nullptr);
    // The tutorial and the HUD are siblings of the pause menu, so their paths start at the canvas
    // that holds all three.
    engine::Transform* canvas = menu->GetTransform()->Parent();
    engine::Transform* panel = canvas->Find("Tutorial/Overlay/PanelHome/InfoPanel");
    ASSERT_NE(panel, nullptr);
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    ctx.Step(2);
    ASSERT_TRUE(panel->GetGameObject()->ActiveInHierarchy()) << "a fresh game opens the tutorial";
    // Paused, the tutorial steps back under the overlay: hidden, and its OK and Skip take no tap.
    auto* tutorialHider = canvas->Find("Tutorial/Overlay")->GetGameObject()->GetComponent<HideUnderPanel>();
    ASSERT_NE(tutorialHider, nullptr);
    menu->Pause();
    ctx.Step(1);
    EXPECT_TRUE(tutorialHider->Hidden());
    EXPECT_FALSE(tutorialHider->GetGameObject()->GetComponent<engine::CanvasGroup>()->BlocksRaycasts());
    menu->Resume();
    ctx.Step(1);
    EXPECT_FALSE(tutorialHider->Hidden());
    // The checks under the step panel are made after the tutorial's first OK, with the panel still
    // open.
    panel->Find("OkButton")->GetGameObject()->GetComponent<engine::Button>()->Click();
    ctx.Step(2);
    engine::Button* pause = ButtonAt(*menu, "PauseButton");
    // Press and release are each followed by two frames, so that the scene sees the finger go down
    // and come up as separate events.
    const auto tap = [&](engine::Vector2 at) {
        finger.Press(at);
        ctx.Step(2);
        finger.Release();
        ctx.Step(2);
    };
    const char* covered[] = {"PauseMenu/PauseButton", "Hud/Hearts", "Hud/Score"};
    // The order matters: the first pass ends by skipping the tutorial, and that is the state the
    // second pass checks.
    for (const bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial ? "under the step panel" : "after Skip");
        for (const char* path : covered) {
            auto* hider = canvas->Find(path)->GetGameObject()->GetComponent<HideUnderPanel>();
            ASSERT_NE(hider, nullptr) << path;
            EXPECT_EQ(hider->Hidden(), tutorial) << path;
            EXPECT_EQ(hider->GetGameObject()->GetComponent<engine::CanvasGroup>()->Alpha(), tutorial ? 0.0f : 1.0f)
                << path;
        }
        // The same spot is tapped in both passes. Under the panel the hidden button must not pause
        // the game; after the skip it must.
        tap(CentreOf(*pause));
        EXPECT_EQ(menu->Paused(), !tutorial);
        if (tutorial) {
            panel->Find("QuitButton")->GetGameObject()->GetComponent<engine::Button>()->Click();
            ctx.Step(2);
            ASSERT_FALSE(panel->GetGameObject()->ActiveInHierarchy());
        }
    }
}
