#pragma once

#include "game/foundation/VexLevelEvents.h"
#include "game/level/VexEndLevelViewBase.h"

/// The screen shown after the level is won: it plays the celebration effect at once (at the event's position when
/// given, else where the first active effects player of the loaded scenes stands), then shows itself after the
/// delay. A scene without an effects player shows the screen without an effect.
class VexSuccessLevelView : public VexEndLevelViewBase {
    ENGINE_TYPE(VexSuccessLevelView, VexEndLevelViewBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexSuccessLevelView() = default;

protected:
    /// Adds the click listeners, then subscribes to OnSuccess.
    void RegisterEventHandlers() override;
    /// Hides the screen, then publishes OnLoadNext.
    void HandleOnNextButtonClick() override;
    /// Hides the screen, then publishes OnRestart.
    void HandleOnRestartButtonClick() override;
    /// Plays the celebration effect, then shows the screen after the event's delay, or the default one.
    virtual void HandleOnSuccessLevelEvent(const VexLevelEvents::OnSuccess& ev);
};
