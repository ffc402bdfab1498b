#pragma once

// Button.h uses Graphic without defining it.
#include "engine/ui/Graphic.h"

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/TimeSpan.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/ui/Button.h"
#include "game/level/VexBaseView.h"

/// Base of the end-of-level screens: hidden from its start, shown a delay after the level's outcome, with a next
/// and a restart button.
///
/// At start the buttons' click listeners are added and the screen hides itself; its bus subscription and pending
/// show timers stay in force while its object is inactive, and end with its teardown (which also removes the
/// click listeners). The show delay runs on scaled game time, so a paused game holds it. A screen takes a choice
/// only while it is shown: a click hides it (it stops being interactive at once) before the choice is published,
/// so one screen never publishes twice for one click, whatever else calls the handlers.
class VexEndLevelViewBase : public VexBaseView {
    ENGINE_TYPE(VexEndLevelViewBase, VexBaseView)
public:
    /// Seconds before the screen shows when the event names no delay (0.75 unless set in the editor).
    virtual float DefaultShowViewDelaySeconds() const { return defaultShowViewDelaySeconds; }
    /// Sets the default delay.
    virtual void SetDefaultShowViewDelaySeconds(float value) { defaultShowViewDelaySeconds = value; }

    /// Pure only to keep the base from being made on its own.
    ~VexEndLevelViewBase() override = 0;

protected:
    /// Made when the component is added; its settings come from the scene file.
    VexEndLevelViewBase() = default;

    /// The next-level button, or null.
    virtual engine::Button* NextButton() const { return nextButton.Get(); }
    /// Sets the next-level button (before start, where its listener is added).
    virtual void SetNextButton(engine::Button* value) { nextButton = value; }
    /// The restart button, or null.
    virtual engine::Button* RestartButton() const { return restartButton.Get(); }
    /// Sets the restart button (before start).
    virtual void SetRestartButton(engine::Button* value) { restartButton = value; }
    /// The bus subscription and the pending show timers.
    virtual engine::CompositeDisposable& Disposables() { return disposables; }

    /// Adds the click listeners (and, in the screens, subscribes to the outcome), then hides.
    void Start() override;
    /// Ends the subscription and the pending timers, removes the click listeners.
    void OnTeardown() override;
    /// Adds the click listeners to the buttons that are set.
    virtual void RegisterEventHandlers();
    /// Ends the subscriptions and pending timers, then removes the click listeners.
    virtual void UnRegisterEventHandlers();
    /// What a click on the next button does; nothing here.
    virtual void HandleOnNextButtonClick() {}
    /// What a click on the restart button does; nothing here.
    virtual void HandleOnRestartButtonClick() {}
    /// Shows the screen `showViewDelaySeconds` from now, or DefaultShowViewDelaySeconds() when absent.
    virtual void ShowWithDelay(std::optional<engine::TimeSpan> showViewDelaySeconds);

    /// True while the screen takes a choice (shown and interactive); if so, hides it. The screens call this
    /// before they publish a choice.
    bool TakeChoice();

private:
    float defaultShowViewDelaySeconds = 0.75f;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> restartButton;
    engine::CompositeDisposable disposables;
    // The buttons the listeners went to, so that they come off the same buttons even if the fields change.
    engine::Ref<engine::Button> listenedNextButton;
    engine::Ref<engine::Button> listenedRestartButton;
    engine::Event<void()>::Id nextClickHandler = 0;
    engine::Event<void()>::Id restartClickHandler = 0;
};
