#pragma once

#include "engine/reactive/CompositeDisposable.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/VexBaseView.h"

/// Base of the start-of-level screens: the level waits on the screen until StartLevel() hides it and publishes
/// OnStart.
///
/// The screen is expected to be visible when its level scene has loaded (it subscribes to OnLoad at its start,
/// after its own scene's OnLoad went out, so it shows again only for later loads). With auto-skip the screen never
/// shows and the level starts during its start step.
class VexStartLevelViewBase : public VexBaseView {
    ENGINE_TYPE(VexStartLevelViewBase, VexBaseView)
public:
    /// Hides the screen, then publishes OnStart.
    virtual void StartLevel();
    /// Shows the screen, unless auto-skip is on.
    void Show() override;

    /// Pure only to keep the base from being made on its own.
    ~VexStartLevelViewBase() override = 0;

protected:
    /// Made when the component is added; its settings come from the scene file.
    VexStartLevelViewBase() = default;

    /// Whether the screen skips itself and starts the level at once.
    virtual bool IsAutoSkipEnabled() const { return isAutoSkipEnabled; }
    /// The OnLoad subscription.
    virtual engine::CompositeDisposable& Disposables() { return disposables; }

    /// Subscribes, then starts the level at once when auto-skip is on.
    void Start() override;
    /// Ends the subscriptions.
    void OnTeardown() override;
    /// Subscribes to OnLoad.
    virtual void RegisterEventHandlers();
    /// Ends the subscriptions.
    virtual void UnRegisterEventHandlers();
    /// Shows the screen; the event is not read.
    virtual void HandleOnLoadLevelEvent(const VexLevelEvents::OnLoad& ev);

private:
    bool isAutoSkipEnabled = false;
    engine::CompositeDisposable disposables;
};
