#include <gtest/gtest.h>

#include <functional>

#include "engine/app/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/PlaySettings.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/PauseMenu.h"
#include "tests/content/ContentTestSupport.h"

namespace {

engine::Button* ButtonAt(PauseMenu& menu, const char* path) {
    engine::Transform* t = menu.GetTransform()->Find(path);
    return t != nullptr ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
}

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
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.pause();
        ctx.Step(1);
        EXPECT_TRUE(menu->Paused());
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        EXPECT_TRUE(Shown(*menu, "Overlay"));
        EXPECT_TRUE(Shown(*menu, "Overlay/Hint"));
        EXPECT_FALSE(Shown(*menu, "PauseButton"));
        ctx.Step(30);
        EXPECT_TRUE(menu->Paused()) << "coming back does not resume by itself";
        ButtonAt(*menu, "Overlay/TapToResume")->Click();
        EXPECT_FALSE(menu->Paused());
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(Shown(*menu, "Overlay"));
        EXPECT_TRUE(Shown(*menu, "PauseButton"));
    }

    // An outcome ends the play: a paused game resumes and the button goes.
    ButtonAt(*menu, "PauseButton")->Click();
    KelMessageBus::Publish(VexLevelEvents::OnFail());
    EXPECT_FALSE(menu->Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(*menu, "PauseButton"));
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
        const int before = store.GetInt(row.key, -1);
        button->Click();
        EXPECT_NE(store.GetInt(row.key, -1), before);
        EXPECT_TRUE(store.HasKey(row.key));
        EXPECT_EQ(button->GetGameObject()->GetComponentInChildren<engine::Text>()->GetText(), row.label);
    }
    ButtonAt(*menu, "Overlay/SettingsPanel/Done")->Click();
    EXPECT_FALSE(Shown(*menu, "Overlay/SettingsPanel"));
    EXPECT_TRUE(menu->Paused());
    ButtonAt(*menu, "Overlay/TapToResume")->Click();
    for (const char* key : {PlaySettings::kSoundKey, PlaySettings::kMusicKey, PlaySettings::kVibrationKey})
        store.SetInt(key, 1);
    PlaySettings::Apply();
}

}  // namespace
