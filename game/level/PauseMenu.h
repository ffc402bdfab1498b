#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

/// Pause and settings during play. The pause button (shown from the level's start until its outcome) and a
/// loss of the window's focus pause the game (time scale 0) under an overlay that says "tap to resume"; a tap
/// on it resumes, so coming back to the window never throws the player straight back into play. The overlay
/// opens the settings panel: sound, music, vibration, left- or right-handed HUD and reduced motion, each a
/// button showing its state and stored at once (PlaySettings). Where the panel's single column is taller than
/// the screen (a landscape window), the buttons stand in two columns instead.
class PauseMenu : public engine::Component {
    ENGINE_TYPE(PauseMenu, engine::Component)
public:
    PauseMenu() = default;

    /// True while the game is paused by this menu.
    bool Paused() const { return paused; }
    /// Pauses under the overlay (only while a level is being played).
    void Pause();
    /// Hides the overlay and the settings and lets time run again.
    void Resume();
    /// True while the settings panel shows its buttons in two columns.
    bool SettingsInTwoColumns() const { return twoColumns; }

protected:
    void Start() override;
    void Update() override;
    void OnTeardown() override;

private:
    friend struct engine::TypeBuilder<PauseMenu>;

    void ShowSettings(bool show);
    /// Puts the settings panel's title and buttons in one column (as laid out) or in two, whichever the
    /// panel's height takes.
    void ArrangeSettings();
    void RefreshLabels();
    static void Label(engine::Button* button, const char* name, bool on, const char* onText = "On",
                      const char* offText = "Off");

    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::Button> closeSettingsButton;
    engine::Ref<engine::Button> soundButton;
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::Button> vibrationButton;
    engine::Ref<engine::Button> handedButton;
    engine::Ref<engine::Button> motionButton;

    /// A settings panel element and where the one-column layout puts it.
    struct Slot {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector2 oneColumn;
    };
    /// Title first, then the toggles in reading order, then the close button.
    std::vector<Slot> slots;
    bool twoColumns = false;

    bool playing = false;
    bool paused = false;
    float scaleBeforePause = 1.0f;
    int focusLossesSeen = 0;
    engine::CompositeDisposable disposables;
};
