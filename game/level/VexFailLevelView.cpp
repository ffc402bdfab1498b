/*
 * Links a lost level to the end screen: an OnFail event starts the delayed show, and each button
 * publishes its own event if TakeChoice() accepts the click.
 */
#include "game/level/VexFailLevelView.h"

#include "game/foundation/KelMessageBus.h"

ENGINE_REGISTER(VexFailLevelView, "game.level") {}

void VexFailLevelView::RegisterEventHandlers() {
    VexEndLevelViewBase::RegisterEventHandlers();
    // Held in Disposables(), so the base's UnRegisterEventHandlers() ends it too.
    Disposables().Add(KelMessageBus::OnEvent<VexLevelEvents::OnFail>().Subscribe(
        [this](const VexLevelEvents::OnFail& ev) { HandleOnFailLevelEvent(ev); }));
}

void VexFailLevelView::HandleOnNextButtonClick() {
    if (TakeChoice())
        KelMessageBus::Publish(VexLevelEvents::OnLoadNext());
}

void VexFailLevelView::HandleOnRestartButtonClick() {
    if (TakeChoice())
        KelMessageBus::Publish(VexLevelEvents::OnRestart());
}

void VexFailLevelView::HandleOnFailLevelEvent(const VexLevelEvents::OnFail& ev) {
    ShowWithDelay(ev.ShowViewDelaySeconds());
}
