/*
 * Drives one level entry: it writes the number on the label and passes clicks, locking and opening
 * to the button. The label is optional and skipped silently, whereas a missing button is logged by
 * ButtonOrReport() and the request dropped.
 */
#include "game/level/VexLevelView.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER(VexLevelView, "game.level") {
    Field("txtValue", &VexLevelView::txtValue);
    Field("btn", &VexLevelView::btn);
}

void VexLevelView::SetValue(int newValue) {
    value = newValue;
    // Widened before adding 1, so the largest int shows as 2147483648 instead of overflowing.
    if (engine::Text* label = txtValue.Get())
        label->SetText(std::to_string(static_cast<long long>(value) + 1));
}

void VexLevelView::Initialize(std::function<void()> onOpen) {
    if (engine::Button* button = ButtonOrReport()) {
        // Listeners add up: a second Initialize() keeps the first callback, and one click then
        // runs both.
        button->OnClick().Add([onOpen = std::move(onOpen)] {
            if (onOpen)
                onOpen();
        });
    }
}

void VexLevelView::Lock() {
    if (engine::Button* button = ButtonOrReport())
        button->SetInteractable(false);
}

void VexLevelView::UnLock() {
    if (engine::Button* button = ButtonOrReport())
        button->SetInteractable(true);
}

void VexLevelView::Open() {
    if (engine::Button* button = ButtonOrReport())
        button->OnClick().Invoke();
}

engine::Button* VexLevelView::ButtonOrReport() const {
    engine::Button* button = btn.Get();
    if (button == nullptr)
        engine::Log::Warning("The level entry '" + GetGameObject()->Name() + "' has no button.", this);
    return button;
}
