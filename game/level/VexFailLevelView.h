#pragma once

#include "game/foundation/VexLevelEvents.h"
#include "game/level/VexEndLevelViewBase.h"

/// The screen shown after the level is lost; both its buttons lead on: next loads the next level, restart
/// replays this one.
class VexFailLevelView : public VexEndLevelViewBase {
    ENGINE_TYPE(VexFailLevelView, VexEndLevelViewBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexFailLevelView() = default;

protected:
    /// Adds the click listeners, then subscribes to OnFail.
    void RegisterEventHandlers() override;
    /// Hides the screen, then publishes OnLoadNext.
    void HandleOnNextButtonClick() override;
    /// Hides the screen, then publishes OnRestart.
    void HandleOnRestartButtonClick() override;
    /// Shows the screen after the event's delay, or the default one.
    virtual void HandleOnFailLevelEvent(const VexLevelEvents::OnFail& ev);
};
