#pragma once

// Button.h uses Graphic without defining it.
#include "engine/ui/Graphic.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/level/VexStartLevelViewBase.h"

/// The start-button screen: each click of its button starts the level.
class VexStartLevelButtonView : public VexStartLevelViewBase {
    ENGINE_TYPE(VexStartLevelButtonView, VexStartLevelViewBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexStartLevelButtonView() = default;

protected:
    /// The start button, or null.
    virtual engine::Button* Button() const { return button.Get(); }
    /// Sets the start button (before start, where its listener is added).
    virtual void SetButton(engine::Button* value) { button = value; }

    /// Subscribes to OnLoad, then adds StartLevel() as the button's click listener.
    void RegisterEventHandlers() override;
    /// Ends the subscriptions and removes the click listener.
    void UnRegisterEventHandlers() override;

private:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Button> listenedButton;
    engine::Event<void()>::Id clickHandler = 0;
};
