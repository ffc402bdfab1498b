#include "game/kit/effects/KelContinuousCanvasGroupFadeInOutEffect.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

ENGINE_REGISTER(KelContinuousCanvasGroupFadeInOutEffect, "game.kit") {
    Field("fadeInDuration", &KelContinuousCanvasGroupFadeInOutEffect::fadeInDuration);
    Field("fadeOutDuration", &KelContinuousCanvasGroupFadeInOutEffect::fadeOutDuration);
    Field("canvasGroup", &KelContinuousCanvasGroupFadeInOutEffect::canvasGroup);
}

engine::CanvasGroup* KelContinuousCanvasGroupFadeInOutEffect::CanvasGroup() {
    if (!canvasGroup)
        canvasGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();
    return canvasGroup.Get();
}

void KelContinuousCanvasGroupFadeInOutEffect::SetCanvasGroup(engine::CanvasGroup* group) {
    canvasGroup = group;
}

void KelContinuousCanvasGroupFadeInOutEffect::OnEnable() {
    StartEffect();
}

void KelContinuousCanvasGroupFadeInOutEffect::OnDisable() {
    EndLoop();
}

void KelContinuousCanvasGroupFadeInOutEffect::StartEffect() {
    EndLoop();
    engine::CanvasGroup* group = CanvasGroup();
    if (group == nullptr) {
        if (!warnedMissingGroup)
            engine::Log::Warning("The fade loop on '" + GetGameObject()->Name() + "' has no canvas group to fade.",
                                 this);
        warnedMissingGroup = true;
        return;
    }
    fadeSequence = engine::Tweens::CreateSequence();
    fadeSequence.Append(engine::UiTweens::Fade(group, 0.0f, fadeInDuration));
    fadeSequence.Append(engine::UiTweens::Fade(group, 1.0f, fadeOutDuration));
    // Linked to the effect: the completion callback must never reach an effect that is gone.
    fadeSequence.SetUpdate(true).SetLink(engine::Ref<engine::Object>(this)).OnComplete([this] { RestartEffect(); });
}

void KelContinuousCanvasGroupFadeInOutEffect::RestartEffect() {
    if (!fadeSequence)
        return;
    if (!fadeSequence.IsComplete()) {
        // Completing the pass fires the completion callback, which comes back here to restart it: a restart
        // after the callback has returned would be too late, as auto-kill ends a sequence still complete then.
        fadeSequence.Complete();
        return;
    }
    fadeSequence.Restart();
}

void KelContinuousCanvasGroupFadeInOutEffect::StopEffect() {
    fadeSequence.Pause();
}

void KelContinuousCanvasGroupFadeInOutEffect::EndLoop() {
    // Taken out first: the completion callback then finds no loop to restart, and auto-kill ends it.
    engine::Sequence old = fadeSequence;
    fadeSequence = engine::Sequence();
    old.Complete();
    old.Kill();
}
