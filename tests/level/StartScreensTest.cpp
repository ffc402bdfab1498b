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

// The previous screen's last touch (Next pressed by a tap, a finger still held, a quick second tap) must not
// start the level behind the player's back; only a touch that begins on this screen does, once.
TEST(StartScreenTest, OnlyATouchBegunOnTheScreenStartsTheLevelNotOneHeldOrDoubleTappedFromTheScreenBefore) {
    const engine::Vector2 kAt(360, 640);
    struct Row {
        const char* what;
        bool heldThroughLoad;  // else: a tap ends in the frame the load is asked for
        bool secondTap;        // a quick second tap at the same place right after the load
    };
    const Row rows[] = {
        {"a finger held while the level loads", true, false},
        {"the second tap of a double tap on the button that loaded the level", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::SceneContext ctx;
        ScriptedTouches touches;
        ScopedBuildList build(
            {"Level0"}, {{"Level0", [](engine::Scene scene) {
                              engine::GameObject::CreateIn(scene, "StartScreen")->AddComponent<VexStartLevelView>();
                          }}});
        touches.input.Press(kAt);
        ctx.Step(3);
        if (!row.heldThroughLoad)
            touches.input.Release();
        LevelEventLog events;
        engine::SceneManager::LoadScene("Level0");
        ctx.Step(2);
        if (row.secondTap) {
            touches.input.Press(kAt);
            ctx.Step(3);
        }
        touches.input.Release();
        ctx.Step(kFadeFrames + 2);
        EXPECT_EQ(events.Count("OnStart"), 0);
        auto* screen = engine::FindObjectOfType<VexStartLevelView>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(Visible(*screen)) << "the screen shows";

        // Taps on the same spot again and again: once the double-tap window after the screen came is over, the
        // next one starts the level, once.
        for (int tap = 0; tap < 4; ++tap) {
            touches.input.Press(kAt);
            ctx.Step(2);
            touches.input.Release();
            ctx.Step(6);
        }
        touches.input.Press(kAt);
        ctx.Step(5);
        EXPECT_EQ(events.Count("OnStart"), 1);
        EXPECT_TRUE(screen->IsInvokedStartLevel());
    }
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
    EXPECT_EQ(events.Count("OnStart"), 1) << "a quick second tap is the tail of the first";
    touches.input.Release();
    ctx.Step(30);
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
