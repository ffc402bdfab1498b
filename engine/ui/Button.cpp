#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER(Button, "engine.ui") {
    Field("interactable", &Button::interactable);
    Field("normalColor", &Button::normalColor);
    Field("pressedColor", &Button::pressedColor);
    Field("disabledColor", &Button::disabledColor);
    Field("targetGraphic", &Button::targetGraphic);
}

void Button::SetInteractable(bool value) {
    interactable = value;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && !IsDestroying() &&
           CanvasGroup::Resolve(*GetGameObject()).interactable;
}

void Button::Click() {
    if (IsInteractable())
        onClick.Invoke();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get())
        return g;
    return GetComponent<Graphic>();
}

Color Button::CurrentTint() const {
    if (!IsInteractable())
        return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Button::ApplyTint() {
    if (Graphic* g = TargetGraphic())
        g->SetTint(CurrentTint());
}

void Button::OnPointerDown(const PointerEventData& /*data*/) {
    pressedInteractable = IsInteractable();
    pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& /*data*/) {
    pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    // The press must have found the button usable too: a button that was locked when the finger went down
    // does not fire because it was unlocked before the finger came up.
    bool wasUsable = pressedInteractable;
    pressedInteractable = false;
    if (wasUsable && IsInteractable())
        onClick.Invoke();
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    pressed = false;
    pressedInteractable = false;
    ApplyTint();
}

void Button::LateUpdate() {
    // Canvas groups above may change without telling the button; the tint follows them once per frame.
    ApplyTint();
}

}  // namespace engine
