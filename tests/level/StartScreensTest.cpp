#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/foundation/KelMessageBus.h"
#include "game/level/VexStartLevelButtonView.h"
#include "game/level/VexStartLevelView.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/SceneContext.h"

using level_test::LevelEventLog;
using level_test::ScopedBuildList;
using level_test::SeenEvent;
using level_test::SetField;
using level_test::SetReference;

namespace {

constexpr int kFadeFrames = 15;

/// Scripted touches for one test.
struct ScriptedTouches {
    engine::ScriptedInputSource input;
    ScriptedTouches() { engine::Input::SetSource(&input); }
    ~ScriptedTouches() { engine::Input::SetSource(nullptr); }
};

bool Visible(const VexBaseView& view) {
    return view.GetGameObject()->ActiveSelf();
}

TEST(StartScreenTest, WithAutoSkipTheLevelStartsDuringTheScreensStartAndALaterLoadDoesNotShowIt) {
    test::SceneContext ctx;
    LevelEventLog events;
    auto* screen = ctx.Make("StartScreen")->AddComponent<VexStartLevelView>();
    ASSERT_TRUE(SetField(*screen, "isAutoSkipEnabled", true));
    ctx.Step(1);
    EXPECT_EQ(events.Events(), (std::vector<SeenEvent>{{"OnStart", ""}}));
    EXPECT_FALSE(screen->CanvasGroup()->Interactable());

    ctx.Step(kFadeFrames + 2);
    KelMessageBus::Publish(VexLevelEvents::OnLoad());
    ctx.Step(kFadeFrames + 2);
    EXPECT_FALSE(Visible(*screen));
    EXPECT_EQ(events.Count("OnStart"), 1);
}

TEST(StartScreenTest, AFingerHeldWhileTheLevelLoadsStartsItOnTheScreensFirstFrameAndOnlyOnce) {
    test::SceneContext ctx;
    ScriptedTouches touches;
    ScopedBuildList build({"Level0"},
                          {{"Level0", [](engine::Scene scene) {
                                engine::GameObject::CreateIn(scene, "StartScreen")->AddComponent<VexStartLevelView>();
                            }}});
    touches.input.Press(engine::Vector2(360, 640));
    LevelEventLog events;
    engine::SceneManager::LoadScene("Level0");
    ctx.Step(1);
    EXPECT_EQ(events.Count("OnStart"), 1);

    ctx.Step(5);
    EXPECT_EQ(events.Count("OnStart"), 1);
    auto* screen = engine::FindObjectOfType<VexStartLevelView>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsInvokedStartLevel());
}

TEST(StartScreenTest, TheTouchScreenWaitsForATouchAndStartsAgainOnlyAfterBeingEnabledAgain) {
    test::SceneContext ctx;
    ScriptedTouches touches;
    auto* screen = ctx.Make("StartScreen")->AddComponent<VexStartLevelView>();
    LevelEventLog events;
    ctx.Step(10);
    EXPECT_EQ(events.Count("OnStart"), 0);
    EXPECT_TRUE(Visible(*screen));

    touches.input.Press(engine::Vector2(100, 100));
    ctx.Step(2);
    touches.input.Release();
    ctx.Step(kFadeFrames + 2);
    EXPECT_EQ(events.Count("OnStart"), 1);
    EXPECT_FALSE(Visible(*screen));

    // An OnLoad shows it again; being enabled again lets it start the level again.
    KelMessageBus::Publish(VexLevelEvents::OnLoad());
    EXPECT_TRUE(Visible(*screen));
    EXPECT_FALSE(screen->IsInvokedStartLevel());
    touches.input.Press(engine::Vector2(100, 100));
    ctx.Step(2);
    EXPECT_EQ(events.Count("OnStart"), 2);
}

TEST(StartScreenTest, TheButtonScreenStartsTheLevelOnEachClickUntilItIsTornDown) {
    test::SceneContext ctx;
    engine::GameObject* object = ctx.Make("StartScreen");
    auto* screen = object->AddComponent<VexStartLevelButtonView>();
    auto* button = ctx.Make("StartButton", object)->AddComponent<engine::Button>();
    ASSERT_TRUE(SetReference(*screen, "button", button));
    LevelEventLog events;
    ctx.Step(1);
    EXPECT_EQ(events.Count("OnStart"), 0);

    button->Click();
    EXPECT_EQ(events.Count("OnStart"), 1);
    screen->Show();
    button->Click();
    EXPECT_EQ(events.Count("OnStart"), 2);

    engine::DestroyImmediate(screen);
    EXPECT_EQ(button->OnClick().Count(), 0u);
}

}  // namespace
