#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
}

/// Fades a canvas group out and back in, again and again, while enabled: from its alpha to 0 over
/// fadeInDuration, then to 1 over fadeOutDuration, on the host clock (a paused game keeps pulsing).
///
/// Disabling ends the loop with the group at alpha 1. Without a canvas group (none set and none on the object) the
/// effect warns once and does nothing.
class KelContinuousCanvasGroupFadeInOutEffect : public engine::Component {
    ENGINE_TYPE(KelContinuousCanvasGroupFadeInOutEffect, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelContinuousCanvasGroupFadeInOutEffect() = default;

    /// Ends a running loop at alpha 1 and starts a new one from there.
    void StartEffect();
    /// Restarts the loop from its beginning (after finishing the current pass); nothing without a loop.
    void RestartEffect();
    /// Pauses the loop where it is; StartEffect or RestartEffect goes on.
    void StopEffect();

    /// The running loop (a dead handle when there is none).
    const engine::Sequence& FadeSequence() const { return fadeSequence; }

protected:
    /// The faded group: the one set in the editor, else the one on this object (nothing is added).
    engine::CanvasGroup* CanvasGroup();
    /// Sets the faded group.
    void SetCanvasGroup(engine::CanvasGroup* group);

    void OnEnable() override;
    void OnDisable() override;

private:
    void EndLoop();

    float fadeInDuration = 0.5f;
    float fadeOutDuration = 0.5f;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Sequence fadeSequence;
    bool warnedMissingGroup = false;
};
