#include "game/level/VexStartLevelView.h"

#include "engine/input/Input.h"

ENGINE_REGISTER(VexStartLevelView, "game.level") {}

void VexStartLevelView::OnEnable() {
    SetIsInvokedStartLevel(false);
}

void VexStartLevelView::Update() {
    // The primary contact is mouse button 0 on every platform, fingers and the bot included.
    if (!IsInvokedStartLevel() && engine::Input::GetMouseButton(0))
        StartLevel();
}

void VexStartLevelView::StartLevel() {
    SetIsInvokedStartLevel(true);
    VexStartLevelViewBase::StartLevel();
}
