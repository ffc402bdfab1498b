/*
 * Answers OnSuccess with an effect and a delayed screen, and turns the player's choice there into
 * OnLoadNext or OnRestart. Its subscription joins the base's Disposables().
 */
#include "game/level/VexSuccessLevelView.h"

#include "engine/scene/Objects.h"
#include "game/foundation/KelMessageBus.h"
#include "game/level/KelEffectsPlayer.h"

ENGINE_REGISTER(VexSuccessLevelView, "game.level") {}

void VexSuccessLevelView::RegisterEventHandlers() {
    VexEndLevelViewBase::RegisterEventHandlers();
    Disposables().Add(KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>().Subscribe(
        [this](const VexLevelEvents::OnSuccess& ev) { HandleOnSuccessLevelEvent(ev); }));
}

void VexSuccessLevelView::HandleOnNextButtonClick() {
    // Both buttons go through TakeChoice(), and nothing is published when it returns false.
    if (TakeChoice())
        KelMessageBus::Publish(VexLevelEvents::OnLoadNext());
}

void VexSuccessLevelView::HandleOnRestartButtonClick() {
    if (TakeChoice())
        KelMessageBus::Publish(VexLevelEvents::OnRestart());
}

void VexSuccessLevelView::HandleOnSuccessLevelEvent(const VexLevelEvents::OnSuccess& ev) {
    if (KelEffectsPlayer* effects = engine::FindObjectOfType<KelEffectsPlayer>()) {
        if (const std::optional<engine::Vector3> position = ev.EffectsPlayerPosition())
            effects->PlayAt(*position);
        else
            effects->Play();
    }
    // Requested right after the effect is started, so the delay counts from the win event and not
    // from the effect's end.
    ShowWithDelay(ev.ShowViewDelaySeconds());
}
