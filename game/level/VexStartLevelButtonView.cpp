/*
 * Turns clicks on a button into level starts, on top of the inherited OnLoad subscription; the
 * listener lives from RegisterEventHandlers() to UnRegisterEventHandlers().
 */
#include "game/level/VexStartLevelButtonView.h"

ENGINE_REGISTER(VexStartLevelButtonView, "game.level") {
    Field("button", &VexStartLevelButtonView::button);
}

void VexStartLevelButtonView::RegisterEventHandlers() {
    VexStartLevelViewBase::RegisterEventHandlers();
    if (engine::Button* start = Button()) {
        // Kept for the removal, which has to reach this button even if SetButton() has put another
        // in its place since.
        listenedButton = start;
        clickHandler = start->OnClick().Add([this] { StartLevel(); });
    }
}

void VexStartLevelButtonView::UnRegisterEventHandlers() {
    VexStartLevelViewBase::UnRegisterEventHandlers();
    if (engine::Button* start = listenedButton.Get())
        start->OnClick().Remove(clickHandler);
    listenedButton = nullptr;
    clickHandler = 0;
}
