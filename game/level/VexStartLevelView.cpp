#include "game/level/VexStartLevelView.h"

#include "engine/input/Input.h"
#include "engine/scene/Time.h"

ENGINE_REGISTER(VexStartLevelView, "game.level") {}

void VexStartLevelView::OnEnable() {
    SetIsInvokedStartLevel(false);
    enabledAt = engine::Time::UnscaledTime();
}

void VexStartLevelView::Update() {
    if (!IsInvokedStartLevel() && FreshPressOnThisScreen())
        StartLevel();
}

bool VexStartLevelView::FreshPressOnThisScreen() const {
    // The primary contact is mouse button 0 on every platform, fingers and the bot included. A contact held
    // over from the previous screen, or the second tap of a double tap whose first tap pressed that screen's
    // Next, would start the level before the player ever saw this screen.
    if (!engine::Input::GetMouseButtonDown(0))
        return false;
    // Only the taps of a series begun before this screen came count as its tail; later ones (someone tapping
    // the same spot again and again) are fresh presses.
    if (engine::Time::UnscaledTime() - enabledAt > engine::Input::kTapSeconds)
        return true;
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase == engine::TouchPhase::Began && touch.tapCount > 1)
            return false;
    }
    return true;
}

void VexStartLevelView::StartLevel() {
    SetIsInvokedStartLevel(true);
    VexStartLevelViewBase::StartLevel();
}
