/*
 * Freezes the game by setting the global time scale to 0 and later puts back the scale it found.
 * Start wires the buttons and the level messages, which decide through `playing` whether a pause
 * is possible, and Update turns a loss of focus into a pause. A settings click stores the new
 * value and then rewrites the labels. ArrangeSettings moves the panel's elements between the
 * positions recorded at start and a computed grid of two columns.
 */
#include "game/level/PauseMenu.h"

#include <cmath>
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

engine::RectTransform* RectOf(engine::Component* c) {
    return c != nullptr ? c->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// Space around the settings panel's group and between its columns and rows, in canvas units.
constexpr float kEdge = 16.0f;
constexpr float kColumnGap = 24.0f;
constexpr float kRowGap = 16.0f;
constexpr float kTitleGap = 30.0f;

void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (button)
        button->OnClick().Add(std::move(action));
}

}  // namespace

void PauseMenu::Start() {
    // Focus lost before this menu started counts as seen, so it does not pause the new level.
    focusLossesSeen = engine::Application::FocusLosses();
    if (overlay)
        overlay->SetActive(false);
    if (settingsPanel)
        settingsPanel->SetActive(false);
    SetActive(pauseButton.Get(), false);
    slots.clear();
    if (settingsPanel) {
        const auto slot = [this](engine::RectTransform* rect) {
            if (rect != nullptr)
                slots.push_back({engine::Ref<engine::RectTransform>(rect), rect->AnchoredPosition()});
        };
        // ArrangeSettings reads the first slot as the title and the rest as buttons, so this order
        // matters. The positions are recorded before anything here moves them.
        if (engine::Transform* title = settingsPanel->GetTransform()->Find("Title"))
            slot(title->GetGameObject()->GetComponent<engine::RectTransform>());
        for (engine::Button* b : {soundButton.Get(), musicButton.Get(), vibrationButton.Get(), handedButton.Get(),
                                  motionButton.Get(), closeSettingsButton.Get()})
            slot(RectOf(b));
    }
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
    // Shared by success and failure. Resume comes first, so that time runs again; as `playing` is
    // still true then, it shows the pause button, which the last step hides.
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
    // The window may turn while the panel is open.
    if (settingsPanel && settingsPanel->ActiveInHierarchy())
        ArrangeSettings();
    // Comparing counts catches a loss that is already over by this frame, and several losses make
    // a single pause. One that comes while no level is played is marked as seen and ignored by
    // Pause.
    const int losses = engine::Application::FocusLosses();
    if (losses != focusLossesSeen) {
        focusLossesSeen = losses;
        Pause();
    }
}

void PauseMenu::Pause() {
    // The second check protects scaleBeforePause: pausing twice would record the 0 set below.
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
    // A recorded scale of 0 would keep the game frozen, so 1 takes its place: 0.5 comes back as
    // 0.5, but 0 as 1.
    engine::Time::SetTimeScale(scaleBeforePause > 0.0f ? scaleBeforePause : 1.0f);
    ShowSettings(false);
    if (overlay)
        overlay->SetActive(false);
    SetActive(pauseButton.Get(), playing);
}

void PauseMenu::ShowSettings(bool show) {
    if (settingsPanel)
        settingsPanel->SetActive(show);
    // Arranged at once instead of at the next Update, so that the panel opens in the right layout.
    if (show)
        ArrangeSettings();
}

void PauseMenu::ArrangeSettings() {
    engine::RectTransform* panel = settingsPanel ? settingsPanel->GetComponent<engine::RectTransform>() : nullptr;
    // With fewer than two buttons after the title there is nothing to put side by side.
    if (panel == nullptr || slots.size() < 3)
        return;
    const engine::RectTransform::LocalRect area = panel->Rect();
    // The one column's extent, from the top of the highest element to the bottom of the lowest.
    float top = 0.0f, bottom = 0.0f, widest = 0.0f, rowHeight = 0.0f;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const engine::RectTransform* rect = slots[i].rect.Get();
        // A destroyed element ends the attempt before anything has moved.
        if (rect == nullptr)
            return;
        const engine::Vector2 size = rect->SizeDelta();
        // Positions are taken as centres with y pointing up: a button at y 100 with height 60
        // reaches from 130 down to 70. The first slot sets both limits, since the initial 0 may
        // lie outside the column.
        top = i == 0 ? slots[i].oneColumn.y + size.y / 2 : std::fmax(top, slots[i].oneColumn.y + size.y / 2);
        bottom = i == 0 ? slots[i].oneColumn.y - size.y / 2 : std::fmin(bottom, slots[i].oneColumn.y - size.y / 2);
        // The title is left out, so that a wide one does not widen the button columns.
        if (i > 0) {
            widest = std::fmax(widest, size.x);
            rowHeight = std::fmax(rowHeight, size.y);
        }
    }
    const float titleHeight = slots.front().rect->SizeDelta().y;
    const std::size_t buttons = slots.size() - 1;
    // Rounds up: 5 and 6 buttons both take 3 rows.
    const std::size_t rows = (buttons + 1) / 2;
    const float twoColumnHeight =
        titleHeight + kTitleGap + static_cast<float>(rows) * rowHeight + static_cast<float>(rows - 1) * kRowGap;
    // Two columns are used only when one does not fit and two do. Take a column 500 high, a title
    // 40 high and 6 buttons of 200 by 60: twoColumnHeight is 40 + 30 + 180 + 32 = 282, so the
    // panel must be less than 532 high, at least 314 high and at least 456 wide.
    const bool wantTwo = area.height < top - bottom + 2 * kEdge && area.width >= 2 * widest + kColumnGap + 2 * kEdge &&
                         area.height >= twoColumnHeight + 2 * kEdge;
    if (!wantTwo) {
        // The recorded positions are put back only on leaving two columns, so the calls made each
        // frame do not keep rewriting them.
        if (twoColumns) {
            for (const Slot& s : slots)
                s.rect->SetAnchoredPosition(s.oneColumn);
            twoColumns = false;
        }
        return;
    }
    // Title centred on top, then the buttons two to a row in reading order, the group centred on the panel.
    const float groupTop = twoColumnHeight / 2;
    slots.front().rect->SetAnchoredPosition(engine::Vector2(0.0f, groupTop - titleHeight / 2));
    const float column = (widest + kColumnGap) / 2;
    for (std::size_t i = 0; i < buttons; ++i) {
        const float row = static_cast<float>(i / 2);
        // With the numbers above, groupTop is 141, the title sits at 121, the rows at 41, -35 and
        // -111, and the columns at -112 and 112. The last row ends at -141, the mirror of the top.
        // An odd last button stands in the left column.
        const float y = groupTop - titleHeight - kTitleGap - row * (rowHeight + kRowGap) - rowHeight / 2;
        slots[i + 1].rect->SetAnchoredPosition(engine::Vector2(i % 2 == 0 ? -column : column, y));
    }
    twoColumns = true;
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
