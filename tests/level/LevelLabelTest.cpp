/*
 * Checks the label that shows the level number: its text comes from the stored FakeLevelIndex plus
 * one, put into a format string, and with a hide delay set it fades out again by itself. MakeLabel
 * builds a label on an inactive object, the test sets further fields, and activating the object
 * brings the label to life with those values. Time is driven by stepping frames, with 60 frames to
 * a second. The last test calls the formatting function directly, without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/level/VexFakeLevelIndexTextView.h"
#include "game/level/VexLevelLoadService.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/SceneContext.h"

using level_test::FreshStore;
using level_test::ScopedBuildList;
using level_test::SetField;
using level_test::SetReference;

namespace {

constexpr int kFadeFrames = 15;

// A level label with its text below it, as a level scene holds it.
VexFakeLevelIndexTextView* MakeLabel(engine::GameObject* object, engine::GameObject* textObject) {
    auto* text = textObject->AddComponent<engine::Text>();
    // Fields are set before the component comes to life, as a scene file sets them.
    object->SetActive(false);
    auto* label = object->AddComponent<VexFakeLevelIndexTextView>();
    EXPECT_TRUE(SetReference(*label, "txtFakeLevelIndex", text));
    // The object is still inactive here; the caller activates it once all fields are set.
    return label;
}

std::string LabelText() {
    auto* label = engine::FindObjectOfType<VexFakeLevelIndexTextView>();
    // The text is looked for below the label, so it must be a child of the label's object. Without
    // a label or a text the result is a marker that matches no expected text.
    auto* text = label != nullptr ? label->GetGameObject()->GetComponentInChildren<engine::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<no label>";
}

void FillLevel(engine::Scene scene) {
    engine::GameObject* object = engine::GameObject::CreateIn(scene, "LevelLabel");
    engine::GameObject* textObject = engine::GameObject::CreateIn(scene, "Text");
    // Parented before the label comes to life, so that LabelText can find the text below it.
    textObject->GetTransform()->SetParent(object->GetTransform(), false);
    MakeLabel(object, textObject);
    object->SetActive(true);
}

TEST(LevelLabelTest, AFreshGameShowsLevel1AndFiveNextLevelsLaterLevel6WhateverLevelIsLoaded) {
    test::SceneContext ctx;
    FreshStore();
    std::vector<std::string> names = {"Boot", "Level0", "Level1", "Level2", "Level3", "Level4"};
    ScopedBuildList build(names,
                          {{"Boot", [](engine::Scene scene) {
                                engine::GameObject::CreateIn(scene, "Services")->AddComponent<VexLevelLoadService>();
                            }}});
    // Starts at 1 because Boot already has its own builder.
    for (std::size_t i = 1; i < names.size(); ++i)
        build.Fill(names[i], FillLevel);
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);
    EXPECT_EQ(LabelText(), "Level 1");

    std::vector<std::string> shown;
    // Five levels and five next steps: the scene index runs 1, 2, 3, 4 and back to 0, while the
    // label goes on from 2 to 6. Seeing "Level 6" on Level0 proves that the label follows the
    // count and not the scene.
    for (int i = 0; i < 5; ++i) {
        VexLevelLoadService::Instance()->LoadNextLevel();
        ctx.Step(2);
        shown.push_back(engine::SceneManager::GetActiveScene().Name() + ": " + LabelText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Level1: Level 2", "Level2: Level 3", "Level3: Level 4",
                                               "Level4: Level 5", "Level0: Level 6"}));
}

TEST(LevelLabelTest, ALabelWithAHideDelayFadesInAndStartsFadingOutThatLongAfter) {
    test::SceneContext ctx;
    FreshStore().SetString("LevelInfo", R"({"CurrentLevelIndex":0,"FakeLevelIndex":41})");
    engine::GameObject* object = ctx.Make("LevelLabel");
    VexFakeLevelIndexTextView* label = MakeLabel(object, ctx.Make("Text", object));
    ASSERT_TRUE(SetField(*label, "durationToHide", 2.0f));
    ASSERT_TRUE(SetField(*label, "textFormat", "<b>Stage</b> {0}"));
    object->SetActive(true);
    // The stored 41 is shown as 42 and the markup around the placeholder stays as it is. No frame
    // has passed, so the text is set on activation.
    EXPECT_EQ(LabelText(), "<b>Stage</b> 42");

    ctx.Step(kFadeFrames + 2);
    EXPECT_FLOAT_EQ(label->CanvasGroup()->Alpha(), 1.0f);
    // The delay of 2 seconds is 120 frames, counted from activation. So far 17 frames have run;
    // 101 more make 118, two short of the delay, and the label still takes input.
    ctx.Step(120 - kFadeFrames - 4);
    EXPECT_TRUE(label->CanvasGroup()->Interactable());
    // Now 122 frames have run: the fade out has begun, which switches input off at once, while the
    // alpha needs the following frames to reach 0.
    ctx.Step(4);
    EXPECT_FALSE(label->CanvasGroup()->Interactable());
    ctx.Step(kFadeFrames + 2);
    EXPECT_FLOAT_EQ(label->CanvasGroup()->Alpha(), 0.0f);
    // Hiding makes the label transparent but leaves its object active.
    EXPECT_TRUE(object->ActiveSelf());
}

TEST(LevelLabelTest, HidingTheLabelEarlyCancelsItsHideTimer) {
    test::SceneContext ctx;
    FreshStore();
    engine::GameObject* object = ctx.Make("LevelLabel");
    VexFakeLevelIndexTextView* label = MakeLabel(object, ctx.Make("Text", object));
    ASSERT_TRUE(SetField(*label, "durationToHide", 2.0f));
    object->SetActive(true);
    ctx.Step(60);

    // One second in, with half of the hide delay still to run.
    label->Hide();
    ctx.Step(30);
    // The plain view's Show arms no timer of its own: only the cancelled one could hide the label again.
    label->VexBaseView::Show();
    // The first timer would have ended 30 frames after this Show, at frame 120 of the test.
    // Stepping 120 frames goes well past that point.
    ctx.Step(120);
    EXPECT_TRUE(label->CanvasGroup()->Interactable());
    EXPECT_FLOAT_EQ(label->CanvasGroup()->Alpha(), 1.0f);
}

TEST(LevelLabelTest, ADamagedStoredRecordShowsTheFirstLevelNumberWithAWarning) {
    test::SceneContext ctx;
    FreshStore().SetString("LevelInfo", "{broken");
    engine::LogCapture log;
    engine::GameObject* object = ctx.Make("LevelLabel");
    MakeLabel(object, ctx.Make("Text", object));
    object->SetActive(true);
    // An unreadable record counts as index 0, which is shown as 1.
    EXPECT_EQ(LabelText(), "Level 1");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "level label"));
}

TEST(LevelLabelTest, TheFormatPutsTheNumberInEveryPlaceholderAndKeepsEverythingElse) {
    struct Case {
        const char* format;
        int number;
        const char* expected;
    };
    // Doubled braces stand for a single literal brace, so "{{0}}" becomes "{0}" and is not filled
    // in. Another placeholder such as "{1}" and an unclosed "{0" are copied unchanged.
    const Case cases[] = {
        {"Level {0}", 1, "Level 1"},   {"{0}/{0}", 6, "6/6"},   {"{{0}} is {0}", 3, "{0} is 3"},
        {"No number", 2, "No number"}, {"{1} {0", 4, "{1} {0"}, {"", 5, ""},
        {"Level {0}", -3, "Level -3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VexFakeLevelIndexTextView::FormatText(c.format, c.number), c.expected) << c.format;
}

}  // namespace
