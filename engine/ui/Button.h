#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

/// A control that runs its click listeners when tapped.
///
/// A tap is a press and a release over the button (a finger that slides off and is lifted elsewhere does not
/// click; one that starts a drag of a scroll list it sits in does not either). It counts only when the button
/// was interactable at the press and still is at the release: its own flag on, the component live, and every
/// canvas group above it interactable. A button that is not interactable still catches the pointer, so what
/// lies behind it is not tapped either. The target graphic (by default the graphic on the same object) is
/// tinted by the normal, pressed or disabled colour.
class Button final : public Component, public PointerHandler {
    ENGINE_TYPE(Button, Component)
public:
    /// The click listeners. Listeners run in the order they were added; one added or removed while they run
    /// takes effect from the next click. Copies of the button do not get them.
    Event<void()>& OnClick() { return onClick; }
    /// Whether the button's own flag lets it be used.
    bool Interactable() const { return interactable; }
    /// Sets the button's own flag.
    void SetInteractable(bool value);
    /// True when a tap would click now: own flag, live, and every canvas group above interactable.
    bool IsInteractable() const;
    /// True while a pointer that went down on it is held (and has not been taken by a drag).
    bool IsPressed() const { return pressed; }
    /// Clicks as a tap would: runs the listeners when IsInteractable(); otherwise nothing.
    void Click();

    /// The graphic that shows the button's state, or null.
    Graphic* TargetGraphic() const;
    /// Sets the graphic that shows the button's state.
    void SetTargetGraphic(Graphic* graphic) { targetGraphic = graphic; }
    /// The tint at rest.
    const Color& NormalColor() const { return normalColor; }
    /// Sets the tint at rest.
    void SetNormalColor(const Color& value) { normalColor = value; }
    /// The tint while pressed.
    const Color& PressedColor() const { return pressedColor; }
    /// Sets the tint while pressed.
    void SetPressedColor(const Color& value) { pressedColor = value; }
    /// The tint while not interactable.
    const Color& DisabledColor() const { return disabledColor; }
    /// Sets the tint while not interactable.
    void SetDisabledColor(const Color& value) { disabledColor = value; }
    /// The tint that fits the button's state now.
    Color CurrentTint() const;

    /// The pointer events this control takes.
    unsigned HandledPointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
    /// A finger went down on the control.
    void OnPointerDown(const PointerEventData& data) override;
    /// The finger that went down here was lifted or taken by a drag.
    void OnPointerUp(const PointerEventData& data) override;
    /// The finger went down and came up on the control.
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ApplyTint();

    Event<void()> onClick;
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;
    bool pressed = false;
    bool pressedInteractable = false;
};

}  // namespace engine
