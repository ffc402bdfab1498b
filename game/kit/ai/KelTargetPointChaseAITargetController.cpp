/*
 * Chooses a target point, then lets the base class's routine travel to it. The two halves meet in
 * `chosen`: GoToNext writes it and the routine reads it through GetCurrentTarget.
 */
#include "game/kit/ai/KelTargetPointChaseAITargetController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

ENGINE_REGISTER(KelTargetPointChaseAITargetController, "game.kit") {}

engine::Transform* KelTargetPointChaseAITargetController::GoToNext() {
    engine::Transform* owner = Owner();
    const engine::Vector3 from = owner != nullptr ? owner->Position() : GetTransform()->Position();
    KelAITargetPoint* previous = chosen.Get();
    KelAITargetPoint* best = nullptr;
    // Below any distance, so a point exactly under the agent still qualifies. With points at 4, 12
    // and 9 the one at 12 wins; a tie keeps the first found.
    float farthest = -1.0f;
    for (KelAITargetPoint* point : engine::FindObjectsOfType<KelAITargetPoint>()) {
        if (point == previous)
            continue;
        const float d = HorizontalDistance(from, point->GetTransform()->Position());
        if (d > farthest) {
            farthest = d;
            best = point;
        }
    }
    // When no other point is found, the agent keeps the previous one.
    chosen = best != nullptr ? best : previous;
    if (!chosen && !warnedNoPoints) {
        engine::Log::Warning("The target controller on '" + GetGameObject()->Name() +
                                 "' has no target point to go to; it waits for one.",
                             this);
        warnedNoPoints = true;
    }
    // Comes last because the routine polls GetCurrentTarget, which must already give the new
    // choice.
    return KelMoveTargetWithoutNoticeAITargetControllerBase::GoToNext();
}

engine::Transform* KelTargetPointChaseAITargetController::GetCurrentTarget() {
    KelAITargetPoint* point = chosen.Get();
    return point != nullptr ? point->GetTransform() : nullptr;
}
