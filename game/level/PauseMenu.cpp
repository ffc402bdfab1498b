#include "game/level/PauseMenu.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/PlaySettings.h"
#include "game/foundation/VexLevelEvents.h"

ENGINE_REGISTER(PauseMenu, "game.level") {
    Field("pauseButton", &PauseMenu::pauseButton);
    Field("overlay", &PauseMenu::overlay);
    Field("resumeButton", &PauseMenu::resumeButton);
    Field("settingsButton", &PauseMenu::settingsButton);
    Field("settingsPanel", &PauseMenu::settingsPanel);
    Field("closeSettingsButton", &PauseMenu::closeSettingsButton);
    Field("soundButton", &PauseMenu::soundButton);
    Field("musicButton", &PauseMenu::musicButton);
    Field("vibrationButton", &PauseMenu::vibrationButton);
    Field("handedButton", &PauseMenu::handedButton);
    Field("motionButton", &PauseMenu::motionButton);
}

namespace {

void SetActive(engine::Component* c, bool active) {
    if (c != nullptr)
        c->GetGameObject()->SetActive(active);
}

void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (button)
        button->OnClick().Add(std::move(action));
}

}  // namespace

void PauseMenu::Start() {
    focusLossesSeen = engine::Application::FocusLosses();
    if (overlay)
        overlay->SetActive(false);
    if (settingsPanel)
        settingsPanel->SetActive(false);
    SetActive(pauseButton.Get(), false);
    OnClick(pauseButton, [this] { Pause(); });
    OnClick(resumeButton, [this] { Resume(); });
    OnClick(settingsButton, [this] { ShowSettings(true); });
    OnClick(closeSettingsButton, [this] { ShowSettings(false); });
    OnClick(soundButton, [this] {
        PlaySettings::SetSound(!PlaySettings::Sound());
        RefreshLabels();
    });
    OnClick(musicButton, [this] {
        PlaySettings::SetMusic(!PlaySettings::Music());
        RefreshLabels();
    });
    OnClick(vibrationButton, [this] {
        PlaySettings::SetVibration(!PlaySettings::Vibration());
        RefreshLabels();
    });
    OnClick(handedButton, [this] {
        PlaySettings::SetLeftHanded(!PlaySettings::LeftHanded());
        RefreshLabels();
    });
    OnClick(motionButton, [this] {
        PlaySettings::SetReducedMotion(!PlaySettings::ReducedMotion());
        RefreshLabels();
    });
    RefreshLabels();
    KelMessageBus::OnEvent<VexLevelEvents::OnStart>()
        .Subscribe([this](const VexLevelEvents::OnStart&) {
            playing = true;
            SetActive(pauseButton.Get(), true);
        })
        .AddTo(disposables);
    const auto stop = [this] {
        if (paused)
            Resume();
        playing = false;
        SetActive(pauseButton.Get(), false);
    };
    KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>()
        .Subscribe([stop](const VexLevelEvents::OnSuccess&) { stop(); })
        .AddTo(disposables);
    KelMessageBus::OnEvent<VexLevelEvents::OnFail>()
        .Subscribe([stop](const VexLevelEvents::OnFail&) { stop(); })
        .AddTo(disposables);
}

void PauseMenu::OnTeardown() {
    disposables.Dispose();
    // A level left while paused must not leave the next one frozen.
    if (paused)
        engine::Time::SetTimeScale(scaleBeforePause > 0.0f ? scaleBeforePause : 1.0f);
}

void PauseMenu::Update() {
    const int losses = engine::Application::FocusLosses();
    if (losses != focusLossesSeen) {
        focusLossesSeen = losses;
        Pause();
    }
}

void PauseMenu::Pause() {
    if (!playing || paused)
        return;
    paused = true;
    scaleBeforePause = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    if (overlay)
        overlay->SetActive(true);
    SetActive(pauseButton.Get(), false);
}

void PauseMenu::Resume() {
    if (!paused)
        return;
    paused = false;
    engine::Time::SetTimeScale(scaleBeforePause > 0.0f ? scaleBeforePause : 1.0f);
    ShowSettings(false);
    if (overlay)
        overlay->SetActive(false);
    SetActive(pauseButton.Get(), playing);
}

void PauseMenu::ShowSettings(bool show) {
    if (settingsPanel)
        settingsPanel->SetActive(show);
}

void PauseMenu::Label(engine::Button* button, const char* name, bool on, const char* onText, const char* offText) {
    if (button == nullptr)
        return;
    if (auto* text = button->GetGameObject()->GetComponentInChildren<engine::Text>(true))
        text->SetText(std::string(name) + ": " + (on ? onText : offText));
}

void PauseMenu::RefreshLabels() {
    Label(soundButton.Get(), "Sound", PlaySettings::Sound());
    Label(musicButton.Get(), "Music", PlaySettings::Music());
    Label(vibrationButton.Get(), "Vibration", PlaySettings::Vibration());
    Label(handedButton.Get(), "HUD", PlaySettings::LeftHanded(), "left-handed", "right-handed");
    Label(motionButton.Get(), "Reduced motion", PlaySettings::ReducedMotion());
}
