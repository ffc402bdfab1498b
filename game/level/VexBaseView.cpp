/*
 * Fades a panel through its canvas group and keeps its input flags and active state in step with
 * the fade. Show() and Hide() both go through StartFade(), which holds the one fade tween;
 * whatever must wait for the end of the fade is handed over as a callback.
 */
#include "game/level/VexBaseView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/KelComponentExt.h"

ENGINE_REGISTER(VexBaseView, "game.level") {
    Field("canvasGroup", &VexBaseView::canvasGroup);
}

engine::CanvasGroup* VexBaseView::CanvasGroup() {
    // A group found or added here is kept in the field, so the search runs again only if the
    // reference becomes empty.
    if (!canvasGroup)
        canvasGroup = KelComponentExt::GetOrAddComponent<engine::CanvasGroup>(*this);
    return canvasGroup.Get();
}

void VexBaseView::Show() {
    // Activation comes before the fade, while Hide() leaves deactivation to the fade's end.
    ChangeVisibilitySelf(true);
    engine::CanvasGroup* group = CanvasGroup();
    if (group == nullptr)
        return;
    group->SetInteractable(true);
    engine::Ref<engine::CanvasGroup> target(group);
    StartFade(*group, 1.0f, [target] {
        if (target)
            target->SetBlocksRaycasts(true);
    });
}

void VexBaseView::Hide() {
    engine::CanvasGroup* group = CanvasGroup();
    if (group == nullptr)
        return;
    group->SetInteractable(false);
    engine::Ref<engine::CanvasGroup> target(group);
    StartFade(*group, 0.0f, [this, target] {
        if (target)
            target->SetBlocksRaycasts(false);
        ChangeVisibilitySelf(false);
    });
}

void VexBaseView::ChangeVisibilitySelf(bool value) {
    if (CanChangeVisibilitySelf())
        GetGameObject()->SetActive(value);
}

void VexBaseView::StartFade(engine::CanvasGroup& group, float alpha, std::function<void()> onDone) {
    fade.Kill();
    // Linked to the view: a completion must never reach a view that is gone, even when the group outlives it.
    fade = engine::UiTweens::Fade(&group, alpha, kFadeSeconds);
    fade.SetUpdate(true).SetLink(engine::Ref<engine::Object>(this)).OnComplete(std::move(onDone));
}
